/*
 * Builds the keyboard's button table and looks keys up in it. A key that types another character
 * with shift has two records under one name, and KeyIndex chooses between them.
 */
#include "devices/input/KeyTable.h"

#include <cstring>
#include <string>

namespace nvx::input {
namespace {

ButtonRecord Record(const char* name, uint8_t character, bool shifted) {
  ButtonRecord r{};
  // Stops one short of the array, so the zeroed last byte ends even a name that is cut off.
  for (int i = 0; i < kButtonNameSize - 1 && name[i]; ++i) r.name[i] = name[i];
  r.character = character;
  r.shifted = shifted ? 1 : 0;
  return r;
}

constexpr const char* kNamed[] = {"ESC",  "TAB",  "LEFT",   "RIGHT",  "UP",    "DOWN",  "HOME", "END",  "DEL", "INS",
                                  "PGUP", "PGDN", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "LALT", "RALT", "F1",  "F2",
                                  "F3",   "F4",   "F5",     "F6",     "F7",    "F8",    "F9",   "F10",  "F11", "F12"};
constexpr const char* kDigitsShifted = ")!@#$%^&*(";
constexpr const char* kPunctuation = ",.-=;'/\\[]`";
// Paired by position with kPunctuation, so both need the same length and order: '/' at 6 gives
// '?'.
constexpr const char* kPunctuationShifted = "<>_+:\"?|{}~";

}  // namespace

std::vector<ButtonRecord> KeyboardButtons() {
  std::vector<ButtonRecord> keys = {Record("RETURN", 13, false), Record("SPACE", 32, false),
                                    Record("BACKSPACE", 9, false)};
  for (const char* name : kNamed) keys.push_back(Record(name, 0, false));
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(Record(std::string(1, c).c_str(), uint8_t(c - 'A' + 'a'), false));
  for (char c = '0'; c <= '9'; ++c) keys.push_back(Record(std::string(1, c).c_str(), uint8_t(c), false));
  for (const char* p = kPunctuation; *p; ++p) keys.push_back(Record(std::string(1, *p).c_str(), uint8_t(*p), false));
  // Shifted records come after all unshifted ones: "A" stands at 33 with 'a' and again at 80 with
  // 'A'.
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(Record(std::string(1, c).c_str(), uint8_t(c), true));
  for (char c = '0'; c <= '9'; ++c)
    keys.push_back(Record(std::string(1, c).c_str(), uint8_t(kDigitsShifted[c - '0']), true));
  for (size_t i = 0; kPunctuation[i]; ++i)
    keys.push_back(Record(std::string(1, kPunctuation[i]).c_str(), uint8_t(kPunctuationShifted[i]), true));
  return keys;
}

// Names must match exactly, case included; -1 means no match. With shift a shifted record wins,
// otherwise the first unshifted one: "A" gives 80 or 33, while "F1", which has no shifted record,
// gives 21 either way.
int32_t KeyIndex(const std::vector<ButtonRecord>& buttons, const char* rawName, bool shift) {
  int32_t found = -1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (std::strcmp(buttons[i].name, rawName) != 0) continue;
    if (buttons[i].shifted == 0 && found < 0) found = int32_t(i);
    if (buttons[i].shifted != 0 && shift) return int32_t(i);
  }
  return found;
}

}  // namespace nvx::input
