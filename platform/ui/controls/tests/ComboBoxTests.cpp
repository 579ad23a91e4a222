// The drop-down-list combo box and its pop-up list.
#include <gtest/gtest.h>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, ComboBoxDropsDownAndReportsTheChoice) {
  WindowHandle combo = MakeControl(top_, kComboBoxClass, "ArchiverList",
                                   cbs::kDropDownList | cbs::kSort | style::kTabStop, 10, 21, 200, 120, 70);
  SendMessage(combo, cb::kSetItemHeight, WParam(-1), 17);
  EXPECT_EQ(GetWindowRect(combo).Height(), 23);
  int dummy = 0;
  for (const char* name : {"WadVault", "Another", "Zip"}) {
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
  Click(popup, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessage(combo, cb::kGetDroppedState), 0);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 2);
  EXPECT_EQ(GetWindowText(combo), "Zip");
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);

  PressKey(combo, key::kUp);
  EXPECT_EQ(SendMessage(combo, cb::kGetCurSel), 1);
  EXPECT_EQ(Count(Notifications(70), notify::kComboSelectionChange), 1);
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
