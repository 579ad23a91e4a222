#pragma once
// Key names of the automation "key" step: ENTER, ESC, TAB, LEFT, RIGHT, UP,
// DOWN, HOME, END, PAGEUP, PAGEDOWN, BACKSPACE, DELETE, INSERT, SPACE,
// F1..F12, a letter or a digit, each optionally prefixed with SHIFT+,
// CTRL+ and ALT+ (for example SHIFT+TAB). Case does not matter.
#include <string_view>

namespace nvx::platform::automation {

struct KeyStroke {
  int code = 0;       // key:: code
  int modifiers = 0;  // keymod:: bits
};

bool ParseKeyName(std::string_view name, KeyStroke& out);

}  // namespace nvx::platform::automation
