/*
 * Works the controls with simulated mouse and key input as well as direct messages, then compares
 * their state and what their parent was told with the expected values. A test builds its controls
 * as children of the fixture's window top_, and the messages that window gets collect in the one
 * shared Recorder. The fixture empties that log before a test starts. Inside a test the order of
 * reads matters, since a check expects just the notifications that came after the previous read.
 * Fixed positions within the controls pick out arrows, rows and boxes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Thread.h"
#include "platform/canvas/Font.h"
#include "platform/ui/tests/UiTestSupport.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

namespace {

// Gives a test one top-level window and readers for what its controls reported. The window is new
// for each test; the log is not, so SetUp has to clear it.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = MakeTopLevel(400, 300, exstyle::kControlParent);
    // Messages from creating the window are handled before the log is cleared; the other way round
    // they could show up in the test's first read.
    Pump();
    Recorder::Instance().Clear();
  }
  void TearDown() override {
    DestroyWindow(top_);
    // Handles what destroying the window left in the queue, so that it does not reach the next
    // test.
    Pump();
  }
  // Notification codes the parent got from the control with this id.
  std::vector<int> Notifications(int id) {
    std::vector<int> codes;
    // A command message packs the control's id in the low word of wparam and the notification code
    // in the high word. Codes keep the order of the log.
    for (const Logged& m : Recorder::Instance().Commands())
      if (LowWord(LParam(m.wparam)) == id) codes.push_back(HighWord(LParam(m.wparam)));
    return codes;
  }
  int Count(const std::vector<int>& codes, int code) { return int(std::count(codes.begin(), codes.end(), code)); }
  std::set<int> SelectedItems(WindowHandle list) {
    // Room for 64 indexes; the size goes along with the message as the limit. The result is the
    // number written.
    std::vector<int> items(64);
    LResult n = SendMessage(list, lb::kGetSelItems, items.size(), LParam(items.data()));
    // A negative result is treated as nothing selected; used as it is, it would put the end before
    // the beginning.
    return std::set<int>(items.begin(), items.begin() + std::max<LResult>(n, 0));
  }
  WindowHandle top_ = kNoWindow;
};

}  // namespace

TEST_F(ControlTest, PushButtonClickNotifiesOnlyWhenReleasedInside) {
  WindowHandle b = MakeControl(top_, kButtonClass, "&Open", style::kTabStop, 10, 10, 90, 40, 11);
  Click(b, 45, 20);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked}));

  // Pressed, dragged off and released outside: no click.
  Point inside = ScreenToClient(top_, ClientToScreen(b, {45, 20}));
  // Sent as single events to the top-level window, in its coordinates: the button's middle is at
  // (10 + 45, 10 + 20) = (55, 30), while (300, 250) is outside its area.
  DisplayMouse(top_, MouseAction::Down, MouseButton::Left, inside.x, inside.y, 0);
  DisplayMouse(top_, MouseAction::Move, MouseButton::None, 300, 250, 0);
  DisplayMouse(top_, MouseAction::Up, MouseButton::Left, 300, 250, 0);
  Pump();
  EXPECT_TRUE(Notifications(11).empty());

  PressKey(b, key::kSpace);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked})) << "Space on the focused button";
  PressKey(b, key::kReturn);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked})) << "Enter on the focused button";

  EnableWindow(b, false);
  Click(b, 45, 20);
  EXPECT_TRUE(Notifications(11).empty()) << "a disabled button takes no clicks";
}

TEST_F(ControlTest, CheckBoxTogglesAndGroupBoxIgnoresClicks) {
  WindowHandle group = MakeControl(top_, kButtonClass, "Sprite", bs::kGroupBox, 0, 0, 300, 200, 20);
  WindowHandle check = MakeControl(top_, kButtonClass, "Alpha Blending", bs::kAutoCheckBox | style::kTabStop, 10, 20,
                                   200, 24, 21);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 0);
  // The automatic style changes the check itself; the test does not set it in answer to the click.
  Click(check, 5, 12);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 1);
  Click(check, 5, 12);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 0);
  EXPECT_EQ(Count(Notifications(21), notify::kButtonClicked), 2);
  SendMessage(check, bm::kSetCheck, 1);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 1);
  // A point inside the group box and clear of the check box, which ends at x 210 and y 44.
  Click(group, 250, 150);
  EXPECT_TRUE(Notifications(20).empty());
}

TEST_F(ControlTest, EditTypingSelectionAndDeletion) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kAutoHScroll | style::kTabStop, 10, 10, 200, 24, 30,
                               exstyle::kClientEdge);
  Click(e, 5, 10);
  EXPECT_EQ(GetFocus(), e);
  TypeText(e, "hello");
  EXPECT_EQ(GetWindowText(e), "hello");
  EXPECT_EQ(Count(Notifications(30), notify::kEditChange), 5);

  // Shift keeps one end at 5 while the caret moves to 3; the pair is reported with the lower
  // position first.
  PressKey(e, key::kLeft, keymod::kShift);
  PressKey(e, key::kLeft, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(3, 5));
  TypeText(e, "X");
  EXPECT_EQ(GetWindowText(e), "helX");
  PressKey(e, key::kHome);
  // Delete takes the "h" after the caret. End and Back then take the last character, "X".
  PressKey(e, key::kDelete);
  EXPECT_EQ(GetWindowText(e), "elX");
  PressKey(e, key::kEnd);
  PressKey(e, key::kBack);
  EXPECT_EQ(GetWindowText(e), "el");
  PressKey(e, key::kHome, keymod::kShift);
  EXPECT_EQ(SendMessage(e, em::kGetSel), MakeParam(0, 2));

  // Position 1 to 2 is the "l"; replacing it gives "e" + "xyz".
  SendMessage(e, em::kSetSel, 1, 2);
  SendMessage(e, em::kReplaceSel, 0, LParam("xyz"));
  EXPECT_EQ(GetWindowText(e), "exyz");
  SetWindowText(e, "a long text that is much wider than the field is, so it scrolls");
  PressKey(e, key::kEnd);
  // The view stands at the end of the long text, and the drag starts near the left edge of what is
  // shown. The exact positions would depend on the font, so just start < end is checked.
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
  // 32 letters against a limit of 31. The table holds a pointer into this string, so the string
  // has to live as long as the table.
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
    // Typed and not set as text, since it is input that the styles filter: "a1b2-3" in a number
    // field loses the letters and the minus sign and ends as "123".
    TypeText(e, c.typed);
    EXPECT_EQ(GetWindowText(e), c.expected) << "styles " << c.styles;
    DestroyWindow(e);
  }
}

TEST_F(ControlTest, MultiLineEditTakesEnterAsALineBreak) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kMultiLine | es::kAutoVScroll, 0, 100, 200, 20, 50,
                               exstyle::kClientEdge);
  // Enter would press this button if the edit did not take the key for itself.
  WindowHandle def = MakeControl(top_, kButtonClass, "OK", bs::kDefPushButton | style::kTabStop, 0, 0, 50, 20, 51);
  SetFocus(e);
  TypeText(e, "run");
  PressKey(e, key::kReturn);
  // Line one is "run", line two is empty after the break, which the text holds as CR LF.
  EXPECT_EQ(SendMessage(e, em::kGetLineCount), 2);
  EXPECT_EQ(GetWindowText(e), "run\r\n");
  EXPECT_TRUE(Notifications(51).empty()) << "the edit keeps Enter";
  (void)def;
}

TEST_F(ControlTest, MultiLineEditScrollsToTheCaretAndByItsScrollBar) {
  WindowHandle e = MakeControl(top_, kEditClass, "", es::kMultiLine | es::kAutoVScroll | style::kVScroll, 0, 0, 150, 60,
                               52, exstyle::kClientEdge);
  SetFocus(e);
  // Each round ends its line, so the caret finishes on an empty eleventh line, below what the 60
  // pixel high view shows at first.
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

TEST_F(ControlTest, ListBoxExtendedSelectionWithShiftAndCtrl) {
  WindowHandle list = MakeControl(top_, kListBoxClass, "",
                                  lbs::kNotify | lbs::kSort | lbs::kExtendedSel | lbs::kMultipleSel | style::kVScroll,
                                  10, 10, 200, 200, 60, exstyle::kClientEdge);
  for (const char* name : {"delta", "Alpha", "echo", "charlie", "bravo"})
    SendMessage(list, lb::kAddString, 0, LParam(name));
  char text[32];
  SendMessage(list, lb::kGetText, 0, LParam(text));
  EXPECT_STREQ(text, "Alpha");
  SendMessage(list, lb::kGetText, 4, LParam(text));
  EXPECT_STREQ(text, "echo");
  SendMessage(list, lb::kSetItemData, 2, 777);
  EXPECT_EQ(SendMessage(list, lb::kGetItemData, 2), 777);

  int h = int(SendMessage(list, lb::kGetItemHeight));
  // Holds while row 0 is at the top of the list. With h = 16, row(3) is 56.
  auto row = [&](int i) { return i * h + h / 2; };
  Click(list, 20, row(1));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{1}));
  // Row 1, clicked before, is the fixed end of the range, so 1, 2 and 3 are selected.
  Click(list, 20, row(3), keymod::kShift);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{1, 2, 3}));
  // Ctrl changes the clicked row and leaves the rest: 0 goes in, and with the next click 2 goes
  // out.
  Click(list, 20, row(0), keymod::kControl);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 2, 3}));
  Click(list, 20, row(2), keymod::kControl);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 3}));
  EXPECT_EQ(SendMessage(list, lb::kGetSelCount), 3);
  EXPECT_EQ(Count(Notifications(60), notify::kListSelectionChange), 4);

  SendMessage(list, lb::kSetSel, 1, -1);  // select all
  EXPECT_EQ(SendMessage(list, lb::kGetSelCount), 5);
  // A plain click drops the whole selection of five and starts a new one, from which Shift+Up then
  // extends to 3.
  Click(list, 20, row(4));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{4}));
  PressKey(list, key::kUp, keymod::kShift);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{3, 4}));
  Drag(list, 20, row(0), 20, row(2));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 2}));
  // Empties the record of the earlier clicks, so that the double click counted comes from the next
  // two.
  Notifications(60);
  Click(list, 20, row(2));
  Click(list, 20, row(2));
  EXPECT_EQ(Count(Notifications(60), notify::kListDoubleClick), 1);

  EXPECT_EQ(SendMessage(list, lb::kDeleteString, 0), 4);
  SendMessage(list, lb::kResetContent);
  EXPECT_EQ(SendMessage(list, lb::kGetCount), 0);
}

TEST_F(ControlTest, SingleSelectionListFollowsKeysAndScrolls) {
  WindowHandle list = MakeControl(top_, kListBoxClass, "", lbs::kNotify | style::kVScroll, 10, 10, 150, 60, 61);
  for (int i = 0; i < 30; ++i) SendMessage(list, lb::kAddString, 0, LParam(("item " + std::to_string(i)).c_str()));
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), kListError);
  SetFocus(list);
  // Nothing is selected at first, and Down then takes row 0 and not row 1.
  PressKey(list, key::kDown);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 0);
  PressKey(list, key::kEnd);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 29);
  EXPECT_GT(SendMessage(list, lb::kGetTopIndex), 20) << "the list scrolled to show the selection";
  // Row 3 lies above the view, which moves until that row is at the top.
  EXPECT_EQ(SendMessage(list, lb::kSetCurSel, 3), 3);
  EXPECT_EQ(SendMessage(list, lb::kGetTopIndex), 3);
  Click(list, 145, 56);  // bottom arrow of the list's own scroll bar
  EXPECT_EQ(SendMessage(list, lb::kGetTopIndex), 4);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 3) << "scrolling does not select";
}

TEST_F(ControlTest, ComboBoxDropsDownAndReportsTheChoice) {
  WindowHandle combo = MakeControl(top_, kComboBoxClass, "ArchiverList",
                                   cbs::kDropDownList | cbs::kSort | style::kTabStop, 10, 21, 200, 120, 70);
  // -1 means the field: 17 for it plus 6 around it makes the 23 checked next.
  SendMessage(combo, cb::kSetItemHeight, WParam(-1), 17);
  EXPECT_EQ(GetWindowRect(combo).Height(), 23);
  int dummy = 0;
  for (const char* name : {"WadVault", "Another", "Zip"}) {
    // Sorting can put an item anywhere, so the index from the answer is the one to use; "Another"
    // gets 0, "Zip" gets 2.
    LResult i = SendMessage(combo, cb::kAddString, 0, LParam(name));
    SendMessage(combo, cb::kSetItemData, WParam(i), LParam(&dummy));
  }
  EXPECT_EQ(SendMessage(combo, cb::kSetCurSel, 0), 0);
  EXPECT_EQ(GetWindowText(combo), "Another");
  EXPECT_TRUE(Notifications(70).empty()) << "setting the selection by program does not notify";
  EXPECT_EQ(SendMessage(combo, cb::kGetItemData, 0), LParam(&dummy));

  Click(combo, 100, 10);
  ASSERT_EQ(SendMessage(combo, cb::kGetDroppedState), 1);
  WindowHandle popup = kNoWindow;
  // The list is a window of its own at the top level, recognized by its class.
  for (WindowHandle w : GetTopLevelWindows())
    if (GetClassName(w) == kComboListClass) popup = w;
  ASSERT_NE(popup, kNoWindow);
  int h = int(SendMessage(popup, lb::kGetItemHeight));
  // Two full rows down plus half a row: the middle of index 2, "Zip".
  Click(popup, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessage(combo, cb::kGetDroppedState), 0);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 2);
  EXPECT_EQ(GetWindowText(combo), "Zip");
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);

  PressKey(combo, key::kUp);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 1);
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);
  // From index 1, just the first of these has somewhere to go, so one notification is expected for
  // two keys.
  PressKey(combo, key::kUp);
  PressKey(combo, key::kUp);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 0);
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1) << "no change at the top";
  // With the list open, Down moves the choice to 1 and Return accepts it, which also closes the
  // list.
  PressKey(combo, key::kF4);
  PressKey(combo, key::kDown);
  PressKey(combo, key::kReturn);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 1);
  EXPECT_EQ(SendMessage(combo, cb::kGetDroppedState), 0);
}

TEST_F(ControlTest, ScrollBarAsksItsParentForLinePageAndThumb) {
  WindowHandle bar = MakeControl(top_, kScrollBarClass, "", sbs::kVertical, 380, 0, 16, 200, 80);
  ScrollInfo info;
  info.min = 0;
  info.max = 500;
  info.page = 200;
  info.pos = 0;
  SendMessage(bar, sbm::kSetInfo, sif::kRange | sif::kPage | sif::kPos | sif::kDisableNoScroll, LParam(&info));
  Recorder::Instance().Clear();
  // Take is expected to empty the log, so a call returns the requests since the last one. A pair
  // is the request code and the position from the message's high word.
  auto requests = [&] {
    std::vector<std::pair<int, int>> out;
    for (const Logged& m : Recorder::Instance().Take())
      if (m.code == msg::kVScroll && WindowHandle(m.lparam) == bar && LowWord(LParam(m.wparam)) != kScrollEnd)
        out.push_back({LowWord(LParam(m.wparam)), HighWord(LParam(m.wparam))});
    return out;
  };
  // y 195 of 200 is in the lower arrow; y 150 below is between thumb and arrow.
  Click(bar, 8, 195);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollLineDown, 0}}));
  Click(bar, 8, 150);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollPageDown, 0}}));
  // The parent does not answer the requests, so the test moves the bar itself; at 300 the thumb is
  // below y 30.
  SendMessage(bar, sbm::kSetPos, 300, 1);
  EXPECT_EQ(SendMessage(bar, sbm::kGetPos), 300);
  Click(bar, 8, 30);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollPageUp, 300}}));
  SendMessage(bar, sbm::kSetPos, 0, 1);
  Drag(bar, 8, 30, 8, 190);
  auto dragged = requests();
  ASSERT_GE(dragged.size(), 2u);
  EXPECT_EQ(dragged.front().first, kScrollThumbTrack);
  // The highest position leaves a full page in view: 500 - 200 + 1 = 301.
  EXPECT_EQ(dragged.back(), (std::pair<int, int>{kScrollThumbPosition, 301})) << "dragged to the end of the range";

  // Page 200 is larger than the range 0 to 75, so neither the shaft nor the arrow asks for
  // anything.
  info.max = 75;
  SendMessage(bar, sbm::kSetInfo, sif::kRange | sif::kPage, LParam(&info));
  Click(bar, 8, 100);
  Click(bar, 8, 195);
  EXPECT_TRUE(requests().empty()) << "nothing to scroll: the bar is shown disabled";
}

TEST_F(ControlTest, UpDownStepsItsBuddy) {
  // Made before the up-down, which picks the control created just ahead of it as buddy.
  WindowHandle edit = MakeControl(top_, kEditClass, "5", es::kNumber | es::kCenter, 10, 10, 60, 24, 90,
                                  exstyle::kClientEdge);
  WindowHandle spin = MakeControl(top_, kUpDownClass, "", uds::kAutoBuddy | uds::kSetBuddyInt | uds::kAlignRight, 0, 0,
                                  16, 24, 91);
  SendMessage(spin, udm::kSetRange, 0, 6);
  EXPECT_EQ(SendMessage(spin, udm::kGetBuddy), LResult(edit));
  EXPECT_EQ(SendMessage(spin, udm::kGetPos), 5);
  Rect er = GetWindowRect(edit), sr = GetWindowRect(spin);
  EXPECT_EQ(er.right, sr.left) << "placed at the buddy's right edge";
  // Up from 5 to 6; the same click again stays at 6. The two clicks at y 20 then go down to 4.
  Click(spin, 8, 3);
  EXPECT_EQ(GetWindowText(edit), "6");
  Click(spin, 8, 3);
  EXPECT_EQ(GetWindowText(edit), "6") << "held at the top of the range";
  Click(spin, 8, 20);
  Click(spin, 8, 20);
  EXPECT_EQ(GetWindowText(edit), "4");
  int deltas = 0;
  for (const Logged& m : Recorder::Instance().Take())
    if (m.code == msg::kUpDownDelta) ++deltas;
  // The refused step at 6 is among them: two clicks up and two down.
  EXPECT_EQ(deltas, 4) << "the parent hears of every step asked for";
}

TEST_F(ControlTest, TabMovesBetweenTabStopsAndEnterPressesTheDefaultButton) {
  WindowHandle first = MakeControl(top_, kButtonClass, "One", style::kTabStop, 0, 0, 50, 20, 1);
  WindowHandle label = MakeControl(top_, kStaticClass, "Label", 0, 0, 30, 50, 20, 2);
  WindowHandle edit = MakeControl(top_, kEditClass, "text", style::kTabStop, 0, 60, 100, 20, 3);
  // Given no visible style, so the button is passed over although it is a tab stop.
  WindowHandle hidden = CreateWindow(kButtonClass, "Hidden", style::kChild | style::kTabStop, 0, 0, 90, 50, 20, top_, 4,
                                     nullptr, nullptr);
  WindowHandle def = MakeControl(top_, kButtonClass, "Go", bs::kDefPushButton | style::kTabStop, 0, 120, 50, 20, 7);
  WindowHandle cancel = MakeControl(top_, kButtonClass, "Cancel", style::kTabStop, 60, 120, 50, 20, kIdCancel);
  (void)label;
  (void)hidden;
  SetFocus(first);
  PressKey(first, key::kTab);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(SendMessage(edit, em::kGetSel), MakeParam(0, 4)) << "tabbing into an edit selects its text";
  EXPECT_EQ(GetWindowText(edit), "text") << "the Tab character did not reach the edit";
  PressKey(edit, key::kTab);
  EXPECT_EQ(GetFocus(), def);
  // "Cancel" comes first and is the last stop; the second Tab starts over at "One".
  PressKey(def, key::kTab);
  PressKey(def, key::kTab);
  EXPECT_EQ(GetFocus(), first) << "wraps around";
  PressKey(first, key::kTab, keymod::kShift);
  EXPECT_EQ(GetFocus(), cancel);

  SetFocus(edit);
  Notifications(7);
  PressKey(edit, key::kReturn);
  EXPECT_EQ(Notifications(7), (std::vector<int>{notify::kButtonClicked}));
  // Escape goes by the id kIdCancel, not by a button style as Enter does.
  PressKey(edit, key::kEscape);
  EXPECT_EQ(Notifications(kIdCancel), (std::vector<int>{notify::kButtonClicked}));
}

TEST_F(ControlTest, AltWithAMnemonicClicksTheButtonOrFocusesAfterTheLabel) {
  WindowHandle shutdown = MakeControl(top_, kButtonClass, "&Shutdown", style::kTabStop, 0, 0, 80, 25, 5);
  MakeControl(top_, kStaticClass, "&Name:", 0, 0, 30, 50, 20, 6);
  WindowHandle name = MakeControl(top_, kEditClass, "", style::kTabStop, 60, 30, 100, 20, 7);
  SetFocus(name);
  // The button takes the focus as well as the click, though the key is pressed in the edit.
  PressKey(name, 'S', keymod::kAlt);
  EXPECT_EQ(Notifications(5), (std::vector<int>{notify::kButtonClicked}));
  EXPECT_EQ(GetFocus(), shutdown);
  // The "N" belongs to the label, which hands the focus to the edit created right after it.
  PressKey(shutdown, 'N', keymod::kAlt);
  EXPECT_EQ(GetFocus(), name);
  PressKey(name, 'Q', keymod::kAlt);
  EXPECT_EQ(GetFocus(), name) << "no control has that mnemonic";
}

TEST_F(ControlTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
  // kGroup opens a group: A and B form the first, C starts the second.
  WindowHandle a = MakeControl(top_, kButtonClass, "A", bs::kAutoRadioButton | style::kGroup, 0, 0, 80, 20, 1);
  WindowHandle b = MakeControl(top_, kButtonClass, "B", bs::kAutoRadioButton, 0, 20, 80, 20, 2);
  WindowHandle c = MakeControl(top_, kButtonClass, "C", bs::kAutoRadioButton | style::kGroup, 0, 40, 80, 20, 3);
  // C is checked first, so the clicks on A and B would show it if they unchecked a button outside
  // their group. B then takes the check from A.
  Click(c, 5, 10);
  Click(a, 5, 10);
  Click(b, 5, 10);
  EXPECT_EQ(SendMessage(a, bm::kGetCheck), 0);
  EXPECT_EQ(SendMessage(b, bm::kGetCheck), 1);
  EXPECT_EQ(SendMessage(c, bm::kGetCheck), 1) << "another group";
}

TEST_F(ControlTest, ArrowKeysInTheBuddyStepTheUpDown) {
  WindowHandle edit = MakeControl(top_, kEditClass, "3", es::kNumber, 10, 10, 60, 24, 90);
  WindowHandle spin = MakeControl(top_, kUpDownClass, "", uds::kAutoBuddy | uds::kSetBuddyInt | uds::kArrowKeys, 70, 10,
                                  16, 24, 91);
  SendMessage(spin, udm::kSetRange, 0, 9);
  // The focus stays in the edit while kArrowKeys lets its Up and Down keys step the up-down.
  SetFocus(edit);
  PressKey(edit, key::kUp);
  PressKey(edit, key::kUp);
  EXPECT_EQ(GetWindowText(edit), "5");
  PressKey(edit, key::kDown);
  EXPECT_EQ(GetWindowText(edit), "4");
  // Text and position agree: 3 + 2 - 1 = 4.
  EXPECT_EQ(SendMessage(spin, udm::kGetPos), 4);
}
