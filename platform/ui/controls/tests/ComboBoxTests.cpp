// The drop-down-list combo box and its pop-up list.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/SystemColors.h"
#include "platform/display/FrameStore.h"
#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, ComboBoxDropsDownAndReportsTheChoice) {
  WindowHandle combo = MakeControl(top_, kComboBoxClass, "ArchiverList",
                                   cbs::kDropDownList | cbs::kSort | style::kTabStop, 10, 21, 200, 120, 70);
  // Index -1 addresses the field instead of a list row. A height of 17 makes the window 17 + 6 =
  // 23 pixels high, not the 120 given at creation, which also covers the list.
  SendMessage(combo, cb::kSetItemHeight, WParam(-1), 17);
  EXPECT_EQ(GetWindowRect(combo).Height(), 23);
  int dummy = 0;
  for (const char* name : {"WadVault", "Another", "Zip"}) {
    // With kSort the item goes to its sorted place, so the data is attached through the returned
    // index and not a loop count. "Another" arrives second yet takes index 0 and moves "WadVault"
    // to 1.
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
  for (WindowHandle w : GetTopLevelWindows())
    if (GetClassName(w) == kComboListClass) popup = w;
  ASSERT_NE(popup, kNoWindow);
  int h = int(SendMessage(popup, lb::kGetItemHeight));
  // Aims at the middle of the third row: with a row height of 16 that is y = 40. In sorted order
  // the third row is "Zip", index 2.
  Click(popup, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessage(combo, cb::kGetDroppedState), 0);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 2);
  EXPECT_EQ(GetWindowText(combo), "Zip");
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);

  PressKey(combo, key::kUp);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 1);
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);
  // The first Up goes from 1 to 0 and notifies; the second finds no row above, so the pair yields
  // one notification.
  PressKey(combo, key::kUp);
  PressKey(combo, key::kUp);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 0);
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1) << "no change at the top";
  PressKey(combo, key::kF4);
  PressKey(combo, key::kDown);
  PressKey(combo, key::kReturn);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 1);
  EXPECT_EQ(SendMessage(combo, cb::kGetDroppedState), 0);
}

namespace {

// Opens the list by message and returns the first top-level window of the list class, so no other
// combo list may be open at the time; kNoWindow if none is found.
WindowHandle OpenList(WindowHandle combo) {
  SendMessage(combo, cb::kShowDropDown, 1);
  for (WindowHandle w : GetTopLevelWindows())
    if (GetClassName(w) == kComboListClass) return w;
  return kNoWindow;
}

}  // namespace

// The open list is drawn to its edges with a frame all round, and shows
// whole rows: all the items when they fit in the height the combo box was
// made with, else as many as fit.
TEST_F(ControlTest, ComboBoxListIsFramedAllRoundAndShowsWholeRows) {
  struct Case {
    int items;
    int height;  // of field and list, given at creation
  };
  const Case cases[] = {{3, 200}, {12, 120}, {1, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    WindowHandle combo = MakeControl(top_, kComboBoxClass, "", cbs::kDropDownList, 10, 10, 150, c.height, 70);
    for (int i = 0; i < c.items; ++i)
      SendMessage(combo, cb::kAddString, 0, LParam(("item " + std::to_string(i)).c_str()));
    WindowHandle list = OpenList(combo);
    ASSERT_NE(list, kNoWindow);
    UpdateWindow(list);
    Pump();
    Bitmap frame;
    ASSERT_TRUE(FrameStore::Instance().Copy(list, frame));
    Rect placed = GetWindowRect(list);
    ASSERT_EQ(frame.width, placed.Width()) << "nothing of the window is left unpainted";
    ASSERT_EQ(frame.height, placed.Height());
    const uint32_t border = GetSystemColor(SystemColor::WindowFrame);
    for (int x = 0; x < frame.width; ++x) {
      EXPECT_EQ(frame.GetPixel(x, 0), border) << "top, x " << x;
      EXPECT_EQ(frame.GetPixel(x, frame.height - 1), border) << "bottom, x " << x;
    }
    for (int y = 0; y < frame.height; ++y) {
      EXPECT_EQ(frame.GetPixel(0, y), border) << "left, y " << y;
      EXPECT_EQ(frame.GetPixel(frame.width - 1, y), border) << "right, y " << y;
    }
    int row = int(SendMessage(list, lb::kGetItemHeight));
    // The 2 pixels taken off are the top and bottom frame lines; a height of 50 with rows of 16
    // gives exactly three rows.
    EXPECT_EQ((frame.height - 2) % row, 0) << "whole rows";
    int rows = (frame.height - 2) / row;
    EXPECT_GE(rows, 1);
    // The limit is the given height counted from the combo box's top. With the top at 100, height
    // 120 and rows of 16, a list ending at 210 is full, since 226 passes 220; one ending at 200
    // had room for another row.
    if (rows < c.items) EXPECT_GT(placed.bottom + row, GetWindowRect(combo).top + c.height) << "as many as fit";
    else EXPECT_EQ(rows, c.items) << "every item, no empty row";
    DestroyWindow(combo);
    Pump();
  }
}
