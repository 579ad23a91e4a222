// The edit control, single and multi-line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Clipboard.h"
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
  // One change notification for each typed character.
  EXPECT_EQ(Count(Notifications(30), notify::kEditChange), 5);

  // The caret stands at 5 after typing. Two steps left with Shift leave the other end there, and
  // the selection reads from low to high as 3 to 5.
  PressKey(e, key::kLeft, keymod::kShift);
  PressKey(e, key::kLeft, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(3, 5));
  // Typing replaces the selected "lo".
  TypeText(e, "X");
  EXPECT_EQ(GetWindowText(e), "helX");
  PressKey(e, key::kHome);
  // Delete removes the character after the caret, the "h"; Back further down removes the one
  // before it, the "X".
  PressKey(e, key::kDelete);
  EXPECT_EQ(GetWindowText(e), "elX");
  PressKey(e, key::kEnd);
  PressKey(e, key::kBack);
  EXPECT_EQ(GetWindowText(e), "el");
  PressKey(e, key::kHome, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(0, 2));

  // Selects the "l" of "el", which the replacement turns into "exyz".
  SendMessage(e, em::kSetSel, 1, 2);
  SendMessage(e, em::kReplaceSel, 0, LParam("xyz"));
  EXPECT_EQ(GetWindowText(e), "exyz");
  SetWindowText(e, "a long text that is much wider than the field is, so it scrolls");
  PressKey(e, key::kEnd);
  // End has scrolled the long text, so the drag runs over its tail. Which characters lie under the
  // pointer depends on the font, so the check asks just for a selection that is not empty.
  Drag(e, 2, 10, 60, 10);
  uint32_t start = 0, end = 0;
  // Here start and end come back through the two pointers, where the calls above read them packed
  // in the result.
  SendMessage(e, em::kGetSel, WParam(&start), LParam(&end));
  EXPECT_LT(start, end) << "dragging selects";
}

TEST_F(ControlTest, EditFiltersAndLimits) {
  struct Case {
    uint32_t styles;
    // 0 stands for no limit: the message is then not sent.
    size_t limit;
    const char* typed;
    const char* expected;
  };
  // One character more than the limit of 31, so the last one has to be dropped. The table keeps a
  // pointer into this string, which must outlive the loop.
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
  // A default button is present so that Enter would have somewhere else to go.
  WindowHandle def = MakeControl(top_, kButtonClass, "OK", bs::kDefPushButton | style::kTabStop, 0, 0, 50, 20, 51);
  SetFocus(e);
  TypeText(e, "run");
  PressKey(e, key::kReturn);
  // The break after "run" opens an empty second line.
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
  // Ten breaks make eleven lines; the caret is on the empty last one.
  EXPECT_EQ(SendMessage(e, em::kGetLineCount), 11);
  LResult first = SendMessage(e, em::kGetFirstVisibleLine);
  EXPECT_GT(first, 5) << "the caret's line is in view";
  Rect r = GetClientRect(e);
  // The bar lies inside the client area, so 8 pixels in from the right edge hits it.
  Click(e, r.right - 8, 3);  // the bar's up arrow
  EXPECT_EQ(SendMessage(e, em::kGetFirstVisibleLine), first - 1);
  // Ctrl+Home takes the caret to the start of the text, and the view follows it.
  PressKey(e, key::kHome, keymod::kControl);
  EXPECT_EQ(SendMessage(e, em::kGetFirstVisibleLine), 0);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(0, 0));
}

// The clipboard keys, on the process's clipboard (headless). Each case
// starts from the field's text with the selection given (start == end: the
// caret there) and the clipboard holding `held`.
TEST_F(ControlTest, EditClipboardKeys) {
  struct Case {
    const char* name;
    uint32_t styles;
    // Counted in characters, 0 for none. With limit 5, "abcde" and 1 to 4 selected, two characters
    // stay, so three of "1234" fit and give "a123e".
    size_t limit;
    const char* text;
    // Positions count both characters of a line break: 0 to 4 covers "a\r\nb".
    long selStart, selEnd;
    const char* held;
    std::vector<std::pair<int, int>> keys;  // key code, modifiers
    const char* textAfter;
    // A paste has to leave the clipboard as it was, even where the field takes just a part of it;
    // a multi-line copy puts a line feed there for a CR LF pair.
    const char* heldAfter;
  };
  constexpr int kCtrl = keymod::kControl, kShift = keymod::kShift;
  const Case cases[] = {
      {"Ctrl+C copies the selection", 0, 0, "hello", 1, 4, "old", {{'C', kCtrl}}, "hello", "ell"},
      {"Ctrl+Insert copies", 0, 0, "hello", 0, 2, "old", {{key::kInsert, kCtrl}}, "hello", "he"},
      {"copying nothing keeps the clipboard", 0, 0, "hello", 2, 2, "old", {{'C', kCtrl}}, "hello", "old"},
      {"Ctrl+X cuts", 0, 0, "hello", 1, 3, "old", {{'X', kCtrl}}, "hlo", "el"},
      {"Shift+Delete cuts", 0, 0, "hello", 3, 5, "old", {{key::kDelete, kShift}}, "hel", "lo"},
      {"Ctrl+V pastes at the caret", 0, 0, "hello", 2, 2, "XY", {{'V', kCtrl}}, "heXYllo", "XY"},
      {"Shift+Insert pastes over the selection", 0, 0, "hello", 1, 4, "XY", {{key::kInsert, kShift}}, "hXYo", "XY"},
      {"Ctrl+A then a paste replaces everything",
       0,
       0,
       "hello",
       2,
       2,
       "new",
       {{'A', kCtrl}, {'V', kCtrl}},
       "new",
       "new"},
      {"read-only copies", es::kReadOnly, 0, "hello", 0, 5, "old", {{'C', kCtrl}}, "hello", "hello"},
      {"read-only cut copies, keeps the text", es::kReadOnly, 0, "hello", 0, 2, "old", {{'X', kCtrl}}, "hello", "he"},
      {"read-only paste changes nothing", es::kReadOnly, 0, "hello", 0, 2, "XY", {{'V', kCtrl}}, "hello", "XY"},
      {"one line takes the first line", 0, 0, "ab", 2, 2, "c:/x\nsecond", {{'V', kCtrl}}, "abc:/x", "c:/x\nsecond"},
      {"one line, a CR ends the line", 0, 0, "ab", 0, 0, "x\r\ny", {{'V', kCtrl}}, "xab", "x\r\ny"},
      {"multi-line keeps the lines in its breaks",
       es::kMultiLine,
       0,
       "",
       0,
       0,
       "a\nb\r\nc",
       {{'V', kCtrl}},
       "a\r\nb\r\nc",
       "a\nb\r\nc"},
      {"multi-line copies line feeds", es::kMultiLine, 0, "a\r\nb", 0, 4, "", {{'C', kCtrl}}, "a\r\nb", "a\nb"},
      {"the length limit cuts a paste", 0, 5, "abc", 3, 3, "12345", {{'V', kCtrl}}, "abc12", "12345"},
      {"the limit counts the replaced selection", 0, 5, "abcde", 1, 4, "1234", {{'V', kCtrl}}, "a123e", "1234"},
      {"the limit counts characters",
       0,
       3,
       "",
       0,
       0,
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       {{'V', kCtrl}},
       "\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"a byte that is no UTF-8 is its 8-bit character",
       0,
       0,
       "",
       0,
       0,
       "a\xe9z",
       {{'V', kCtrl}},
       "a\xc3\xa9z",
       "a\xe9z"},
      {"control characters are left out", 0, 0, "", 0, 0, "a\x01\tb\x7f", {{'V', kCtrl}}, "a\tb", "a\x01\tb\x7f"},
      {"digits only filters a paste", es::kNumber, 0, "", 0, 0, "a1b2", {{'V', kCtrl}}, "12", "a1b2"},
  };
  int id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHandle e = MakeControl(top_, kEditClass, "", c.styles | style::kTabStop, 10, 10, 200, 40, ++id);
    SetWindowText(e, c.text);
    if (c.limit) SendMessage(e, em::kLimitText, c.limit);
    SetFocus(e);
    // Set after the focus, so that a selection made on gaining it could not replace this one.
    SendMessage(e, em::kSetSel, WParam(c.selStart), LParam(c.selEnd));
    // The clipboard outlives the control, so each case puts its own text there; "copying nothing"
    // relies on finding "old" again.
    SetClipboardText(c.held);
    for (auto [k, modifiers] : c.keys) PressKey(e, k, modifiers);
    EXPECT_EQ(GetWindowText(e), c.textAfter);
    EXPECT_EQ(GetClipboardText(), c.heldAfter);
    DestroyWindow(e);
  }
}
