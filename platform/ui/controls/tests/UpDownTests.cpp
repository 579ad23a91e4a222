// The up-down control and its buddy field.
#include <gtest/gtest.h>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, UpDownStepsItsBuddy) {
  WindowHandle edit = MakeControl(top_, kEditClass, "5", es::kNumber | es::kCenter, 10, 10, 60, 24, 90,
                                  exstyle::kClientEdge);
  // kAutoBuddy takes the control made just before as the buddy, so the edit has to be created
  // first.
  WindowHandle spin = MakeControl(top_, kUpDownClass, "", uds::kAutoBuddy | uds::kSetBuddyInt | uds::kAlignRight, 0, 0,
                                  16, 24, 91);
  SendMessage(spin, udm::kSetRange, 0, 6);
  EXPECT_EQ(SendMessage(spin, udm::kGetBuddy), LResult(edit));
  // The position comes from the buddy's text "5"; nothing has set it by message.
  EXPECT_EQ(SendMessage(spin, udm::kGetPos), 5);
  Rect er = GetWindowRect(edit), sr = GetWindowRect(spin);
  EXPECT_EQ(er.right, sr.left) << "placed at the buddy's right edge";
  // The top part of the 24 pixel high control steps up, y 20 steps down: 5, 6, 6, 5, 4.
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
  // Four clicks, four messages, including the click that could not go past 6.
  EXPECT_EQ(deltas, 4) << "the parent hears of every step asked for";
}

TEST_F(ControlTest, ArrowKeysInTheBuddyStepTheUpDown) {
  WindowHandle edit = MakeControl(top_, kEditClass, "3", es::kNumber, 10, 10, 60, 24, 90);
  WindowHandle spin = MakeControl(top_, kUpDownClass, "", uds::kAutoBuddy | uds::kSetBuddyInt | uds::kArrowKeys, 70, 10,
                                  16, 24, 91);
  SendMessage(spin, udm::kSetRange, 0, 9);
  // The keys go to the focused edit, and kArrowKeys has the up-down act on them: 3 to 5, then 4,
  // in both text and position.
  SetFocus(edit);
  PressKey(edit, key::kUp);
  PressKey(edit, key::kUp);
  EXPECT_EQ(GetWindowText(edit), "5");
  PressKey(edit, key::kDown);
  EXPECT_EQ(GetWindowText(edit), "4");
  EXPECT_EQ(SendMessage(spin, udm::kGetPos), 4);
}
