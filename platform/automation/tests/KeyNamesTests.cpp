/*
 * Checks that ParseKeyName turns names, in either letter case and with joined modifiers, into a
 * key code and modifier bits, and refuses malformed ones.
 */
#include <gtest/gtest.h>

#include "platform/automation/KeyNames.h"
#include "platform/ui/Keys.h"

namespace nvx::platform::automation {
namespace {

TEST(KeyNames, NamesModifiersLettersAndFunctionKeys) {
  struct Case {
    const char* name;
    int code;
    int modifiers;
  } cases[] = {
      {"ENTER", key::kReturn, 0},
      {"esc", key::kEscape, 0},
      {"Tab", key::kTab, 0},
      {"LEFT", key::kLeft, 0},
      {"down", key::kDown, 0},
      {"HOME", key::kHome, 0},
      {"END", key::kEnd, 0},
      {"BACKSPACE", key::kBack, 0},
      {"DELETE", key::kDelete, 0},
      {"SPACE", key::kSpace, 0},
      {"PAGEDOWN", key::kPageDown, 0},
      {"a", 'A', 0},
      {"7", '7', 0},
      {"F1", key::kF1, 0},
      {"F12", key::kF1 + 11, 0},
      {"SHIFT+TAB", key::kTab, keymod::kShift},
      {"ctrl+shift+home", key::kHome, keymod::kControl | keymod::kShift},
      {"ALT+F4", key::kF4, keymod::kAlt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStroke stroke;
    // A failed parse ends the test here, because the checks below would read a stroke that was not
    // filled in.
    ASSERT_TRUE(ParseKeyName(c.name, stroke));
    EXPECT_EQ(stroke.code, c.code);
    EXPECT_EQ(stroke.modifiers, c.modifiers);
  }
}

TEST(KeyNames, RefusesUnknownNames) {
  // F0 and F13 lie just outside the accepted F1 to F12, and "SHIFT+" has a modifier but no key
  // after it.
  for (const char* name : {"", "F0", "F13", "SHIFT+", "ENTRE", "ab", "CTRL+??"}) {
    KeyStroke stroke;
    EXPECT_FALSE(ParseKeyName(name, stroke)) << name;
  }
}

}  // namespace
}  // namespace nvx::platform::automation
