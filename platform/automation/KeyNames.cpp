/*
 * Turns a key name into a key code and modifier bits. The text is upper-cased once, modifier
 * prefixes are peeled off its front, and what remains is tried as a named key, then as a single
 * letter or digit, then as a function key.
 */
#include "platform/automation/KeyNames.h"

#include <cctype>
#include <string>

#include "platform/ui/Keys.h"

namespace nvx::platform::automation {
namespace {

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kKeys[] = {
    {"ENTER", key::kReturn},      {"RETURN", key::kReturn},  {"ESC", key::kEscape},    {"ESCAPE", key::kEscape},
    {"TAB", key::kTab},           {"LEFT", key::kLeft},      {"RIGHT", key::kRight},   {"UP", key::kUp},
    {"DOWN", key::kDown},         {"HOME", key::kHome},      {"END", key::kEnd},       {"PAGEUP", key::kPageUp},
    {"PAGEDOWN", key::kPageDown}, {"BACKSPACE", key::kBack}, {"DELETE", key::kDelete}, {"DEL", key::kDelete},
    {"INSERT", key::kInsert},     {"SPACE", key::kSpace},
};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool TakeModifier(std::string& name, const char* prefix, int bit, int& modifiers) {
  std::string_view p(prefix);
  // The name must be longer than the prefix, so a bare "SHIFT+" is left whole and later fails as
  // an unknown key.
  if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) return false;
  name.erase(0, p.size());
  modifiers |= bit;
  return true;
}

bool FunctionKey(const std::string& name, int& code) {
  if (name.size() < 2 || name[0] != 'F') return false;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    n = n * 10 + (name[i] - '0');
    // Checked after each digit, so a long number is refused before n can overflow. "F12" gives n =
    // 12 and the code kF1 + 11; "F13" fails here.
    if (n > 12) return false;
  }
  if (n < 1) return false;
  code = key::kF1 + n - 1;
  return true;
}

}  // namespace

bool ParseKeyName(std::string_view text, KeyStroke& out) {
  std::string name = Upper(text);
  int modifiers = 0;
  // Each pass removes one prefix, so they may come in any order: "ctrl+shift+tab" loses CTRL+,
  // then SHIFT+, and leaves "TAB".
  while (TakeModifier(name, "SHIFT+", keymod::kShift, modifiers) ||
         TakeModifier(name, "CTRL+", keymod::kControl, modifiers) ||
         TakeModifier(name, "ALT+", keymod::kAlt, modifiers)) {
  }
  int code = 0;
  for (const NamedKey& k : kKeys) {
    if (name == k.name) code = k.code;
  }
  if (!code && name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) code = name[0];
  // Returns before out is written, so a failed parse leaves the caller's value as it was.
  if (!code && !FunctionKey(name, code)) return false;
  out.code = code;
  out.modifiers = modifiers;
  return true;
}

}  // namespace nvx::platform::automation
