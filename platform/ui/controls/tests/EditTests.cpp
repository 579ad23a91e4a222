// The edit control, single and multi-line.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, EditTypingSelectionAndDeletion) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kAutoHScroll | style::kTabStop, 10, 10, 200, 24, 30,
                               exstyle::kClientEdge);
  Click(e, 5, 10);
  EXPECT_EQ(GetFocus(), e);
  TypeText(e, "hello");
  EXPECT_EQ(GetWindowText(e), "hello");
  EXPECT_EQ(Count(Notifications(30), notify::kEditChange), 5);

  PressKey(e, key::kLeft, keymod::kShift);
  PressKey(e, key::kLeft, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(3, 5));
  TypeText(e, "X");
  EXPECT_EQ(GetWindowText(e), "helX");
  PressKey(e, key::kHome);
  PressKey(e, key::kDelete);
  EXPECT_EQ(GetWindowText(e), "elX");
  PressKey(e, key::kEnd);
  PressKey(e, key::kBack);
  EXPECT_EQ(GetWindowText(e), "el");
  PressKey(e, key::kHome, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(0, 2));

  SendMessage(e, em::kSetSel, 1, 2);
  SendMessage(e, em::kReplaceSel, 0, LParam("xyz"));
  EXPECT_EQ(GetWindowText(e), "exyz");
  SetWindowText(e, "a long text that is much wider than the field is, so it scrolls");
  PressKey(e, key::kEnd);
  Drag(e, 2, 10, 60, 10);
  uint32_t start = 0, end = 0;
  SendMessage(e, em::kGetSel, WParam(&start), LParam(&end));
  EXPECT_LT(start, end) << "dragging selects";
}

TEST_F(ControlTest, EditFiltersAndLimits) {
  struct Case {
    uint32_t styles;
    size_t limit;
    const char* typed;
    const char* expected;
  };
  static const std::string kLong(32, 'n');
  const Case cases[] = {
      {es::kUpperCase, 0, "abc1", "ABC1"},
      {es::kNumber, 0, "a1b2-3", "123"},
      {es::kNumber | es::kCenter, 0, "42", "42"},
      {0, 3, "abcdef", "abc"},
      {es::kUpperCase, 31, kLong.c_str(), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
      {es::kReadOnly, 0, "nothing", ""},
  };
  int id = 40;
  for (const Case& c : cases) {
    WindowHandle e = MakeControl(top_, kEditClass, "", c.styles | style::kTabStop, 10, 10, 200, 24, ++id);
    if (c.limit) SendMessage(e, em::kLimitText, c.limit);
    SetFocus(e);
    TypeText(e, c.typed);
    EXPECT_EQ(GetWindowText(e), c.expected) << "styles " << c.styles;
    DestroyWindow(e);
  }
}

TEST_F(ControlTest, MultiLineEditTakesEnterAsALineBreak) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kMultiLine | es::kAutoVScroll, 0, 100, 200, 20, 50,
                               exstyle::kClientEdge);
  WindowHandle def = MakeControl(top_, kButtonClass, "OK", bs::kDefPushButton | style::kTabStop, 0, 0, 50, 20, 51);
  SetFocus(e);
  TypeText(e, "run");
  PressKey(e, key::kReturn);
  EXPECT_EQ(SendMessage(e, em::kGetLineCount), 2);
  EXPECT_EQ(GetWindowText(e), "run\r\n");
  EXPECT_TRUE(Notifications(51).empty()) << "the edit keeps Enter";
  (void)def;
}

TEST_F(ControlTest, MultiLineEditScrollsToTheCaretAndByItsScrollBar) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kMultiLine | es::kAutoVScroll | style::kVScroll, 0, 0, 150, 60,
                               52, exstyle::kClientEdge);
  SetFocus(e);
  for (int i = 0; i < 10; ++i) {
    TypeText(e, "line " + std::to_string(i));
    PressKey(e, key::kReturn);
  }
  EXPECT_EQ(SendMessage(e, em::kGetLineCount), 11);
  LResult first = SendMessage(e, em::kGetFirstVisibleLine);
  EXPECT_GT(first, 5) << "the caret's line is in view";
  Rect r = GetClientRect(e);
  Click(e, r.right - 8, 3);  // the bar's up arrow
  EXPECT_EQ(SendMessage(e, em::kGetFirstVisibleLine), first - 1);
  PressKey(e, key::kHome, keymod::kControl);
  EXPECT_EQ(SendMessage(e, em::kGetFirstVisibleLine), 0);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(0, 0));
}
