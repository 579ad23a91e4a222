// Tab, Enter, Escape and mnemonics among the controls of a window.
#include <gtest/gtest.h>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, TabMovesBetweenTabStopsAndEnterPressesTheDefaultButton) {
  WindowHandle first = MakeControl(top_, kButtonClass, "One", style::kTabStop, 0, 0, 50, 20, 1);
  WindowHandle label = MakeControl(top_, kStaticClass, "Label", 0, 0, 30, 50, 20, 2);
  WindowHandle edit = MakeControl(top_, kEditClass, "text", style::kTabStop, 0, 60, 100, 20, 3);
  // Just the child and tab-stop styles are given, so the button is a tab stop that is not shown.
  // Tab has to pass over it on the way from the edit to "Go".
  WindowHandle hidden = CreateWindow(kButtonClass, "Hidden", style::kChild | style::kTabStop, 0, 0, 90, 50, 20, top_, 4,
                                     nullptr, nullptr);
  WindowHandle def = MakeControl(top_, kButtonClass, "Go", bs::kDefPushButton | style::kTabStop, 0, 120, 50, 20, 7);
  WindowHandle cancel = MakeControl(top_, kButtonClass, "Cancel", style::kTabStop, 60, 120, 50, 20, kIdCancel);
  (void)label;
  (void)hidden;
  SetFocus(first);
  PressKey(first, key::kTab);
  EXPECT_EQ(GetFocus(), edit);
  // Start 0 and end 4 packed in one value: all four characters of "text".
  EXPECT_EQ(SendMessage(edit, em::kGetSel), MakeParam(0, 4)) << "tabbing into an edit selects its text";
  EXPECT_EQ(GetWindowText(edit), "text") << "the Tab character did not reach the edit";
  PressKey(edit, key::kTab);
  EXPECT_EQ(GetFocus(), def);
  // Two steps: from "Go" to "Cancel", then from the last tab stop back to "One".
  PressKey(def, key::kTab);
  PressKey(def, key::kTab);
  EXPECT_EQ(GetFocus(), first) << "wraps around";
  PressKey(first, key::kTab, keymod::kShift);
  EXPECT_EQ(GetFocus(), cancel);

  SetFocus(edit);
  // Read and thrown away, so that the check below sees just what Enter causes.
  Notifications(7);
  PressKey(edit, key::kReturn);
  EXPECT_EQ(Notifications(7), (std::vector<int>{notify::kButtonClicked}));
  PressKey(edit, key::kEscape);
  EXPECT_EQ(Notifications(kIdCancel), (std::vector<int>{notify::kButtonClicked}));
}

TEST_F(ControlTest, AltWithAMnemonicClicksTheButtonOrFocusesAfterTheLabel) {
  WindowHandle shutdown = MakeControl(top_, kButtonClass, "&Shutdown", style::kTabStop, 0, 0, 80, 25, 5);
  MakeControl(top_, kStaticClass, "&Name:", 0, 0, 30, 50, 20, 6);
  WindowHandle name = MakeControl(top_, kEditClass, "", style::kTabStop, 60, 30, 100, 20, 7);
  SetFocus(name);
  // Alt+S works while the edit has the focus: the button is both clicked and focused.
  PressKey(name, 'S', keymod::kAlt);
  EXPECT_EQ(Notifications(5), (std::vector<int>{notify::kButtonClicked}));
  EXPECT_EQ(GetFocus(), shutdown);
  // A label does not take the focus, so its mnemonic passes it to the control made next, here the
  // edit.
  PressKey(shutdown, 'N', keymod::kAlt);
  EXPECT_EQ(GetFocus(), name);
  PressKey(name, 'Q', keymod::kAlt);
  EXPECT_EQ(GetFocus(), name) << "no control has that mnemonic";
}
