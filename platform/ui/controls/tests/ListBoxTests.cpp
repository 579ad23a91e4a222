// The list box: selection modes, keys and its own scroll bar.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, ListBoxExtendedSelectionWithShiftAndCtrl) {
  WindowHandle list = MakeControl(top_, kListBoxClass, "",
                                  lbs::kNotify | lbs::kSort | lbs::kExtendedSel | lbs::kMultipleSel | style::kVScroll,
                                  10, 10, 200, 200, 60, exstyle::kClientEdge);
  // Sorted, the rows are Alpha, bravo, charlie, delta, echo: indexes 0 to 4.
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
  // The middle of row i while the list is at its top: with rows of 16, row 2 gives 40.
  auto row = [&](int i) { return i * h + h / 2; };
  Click(list, 20, row(1));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{1}));
  // Shift selects from the row of the last plain click, 1, to row 3.
  Click(list, 20, row(3), keymod::kShift);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{1, 2, 3}));
  // Ctrl flips one row and keeps the others: row 0 is added here, row 2 taken out next.
  Click(list, 20, row(0), keymod::kControl);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 2, 3}));
  Click(list, 20, row(2), keymod::kControl);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 3}));
  EXPECT_EQ(SendMessage(list, lb::kGetSelCount), 3);
  EXPECT_EQ(Count(Notifications(60), notify::kListSelectionChange), 4);

  // The index -1 stands for all rows.
  SendMessage(list, lb::kSetSel, 1, -1);  // select all
  EXPECT_EQ(SendMessage(list, lb::kGetSelCount), 5);
  Click(list, 20, row(4));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{4}));
  // The click left row 4 as the fixed end, so moving up selects 3 and 4.
  PressKey(list, key::kUp, keymod::kShift);
  EXPECT_EQ(SelectedItems(list), (std::set<int>{3, 4}));
  Drag(list, 20, row(0), 20, row(2));
  EXPECT_EQ(SelectedItems(list), (std::set<int>{0, 1, 2}));
  Notifications(60);
  // Two quick clicks on one row count as one double click. The read before them discards the
  // earlier notifications.
  Click(list, 20, row(2));
  Click(list, 20, row(2));
  EXPECT_EQ(Count(Notifications(60), notify::kListDoubleClick), 1);

  // The result is the number of items left, 5 - 1.
  EXPECT_EQ(SendMessage(list, lb::kDeleteString, 0), 4);
  SendMessage(list, lb::kResetContent);
  EXPECT_EQ(SendMessage(list, lb::kGetCount), 0);
}

TEST_F(ControlTest, SingleSelectionListFollowsKeysAndScrolls) {
  WindowHandle list = MakeControl(top_, kListBoxClass, "", lbs::kNotify | style::kVScroll, 10, 10, 150, 60, 61);
  for (int i = 0; i < 30; ++i) SendMessage(list, lb::kAddString, 0, LParam(("item " + std::to_string(i)).c_str()));
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), kListError);
  SetFocus(list);
  // With nothing selected yet, Down starts at the first row.
  PressKey(list, key::kDown);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 0);
  PressKey(list, key::kEnd);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 29);
  EXPECT_GT(SendMessage(list, lb::kGetTopIndex), 20) << "the list scrolled to show the selection";
  // Selecting row 3 from the end of the list scrolls up just far enough to make it the top row.
  EXPECT_EQ(SendMessage(list, lb::kSetCurSel, 3), 3);
  EXPECT_EQ(SendMessage(list, lb::kGetTopIndex), 3);
  Click(list, 145, 56);  // bottom arrow of the list's own scroll bar
  EXPECT_EQ(SendMessage(list, lb::kGetTopIndex), 4);
  EXPECT_EQ(SendMessage(list, lb::kGetCurSel), 3) << "scrolling does not select";
}
