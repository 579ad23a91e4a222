// The raw key names and the window system's key codes they stand for.
#include <cstring>

#include "platform/input/RawInput.h"
#include "platform/ui/Keys.h"

namespace nvx::platform {
namespace {

struct NamedKey {
  const char* name;
  int code;  // 0: the window system has no code for it
};

// Left and right modifiers share a code; only the raw name tells the sides apart.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", key::kEscape},   {"RETURN", key::kReturn}, {"SPACE", key::kSpace},   {"BACKSPACE", key::kBack},
    {"TAB", key::kTab},      {"LEFT", key::kLeft},     {"RIGHT", key::kRight},   {"UP", key::kUp},
    {"DOWN", key::kDown},    {"HOME", key::kHome},     {"END", key::kEnd},       {"DEL", key::kDelete},
    {"INS", key::kInsert},   {"PGUP", key::kPageUp},   {"PGDN", key::kPageDown}, {"LSHIFT", key::kShift},
    {"RSHIFT", key::kShift}, {"LCTRL", key::kControl}, {"RCTRL", key::kControl}, {"LALT", key::kAlt},
    {"RALT", key::kAlt},
};
// Valid raw names without a key code here, so they reach the raw stream but cause no key message.
constexpr const char* kPunctuation = ",.-=;'/\\[]`";

int FunctionKeyCode(const char* name) {
  if (name[0] != 'F' || !name[1]) return 0;
  int n = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + (*p - '0');
  }
  // Needs the function key codes to be consecutive: "F12" gives kF1 + 11, while "F0" and "F13"
  // give 0.
  return n >= 1 && n <= 12 ? key::kF1 + n - 1 : 0;
}

}  // namespace

int KeyCodeOfRawName(const char* name) {
  if (!name || !name[0]) return 0;
  // A capital letter or digit is its own code. This also takes "F" as the letter; "a" falls
  // through and ends as 0.
  if (!name[1] && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  for (const NamedKey& k : kNamedKeys)
    if (!std::strcmp(name, k.name)) return k.code;
  return FunctionKeyCode(name);
}

bool IsRawKeyName(const char* name) {
  // The empty name must go first, since strchr would find its terminating zero in the punctuation
  // string.
  if (!name || !name[0]) return false;
  if (!name[1] && std::strchr(kPunctuation, name[0])) return true;
  return KeyCodeOfRawName(name) != 0;
}

}  // namespace nvx::platform
