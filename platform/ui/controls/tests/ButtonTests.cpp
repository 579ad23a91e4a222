// Push buttons, check boxes, group boxes and radio buttons.
#include <gtest/gtest.h>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

// The steps build on one another: each reading of the notifications has to yield just those since
// the last reading, or the empty checks would still find earlier clicks.
TEST_F(ControlTest, PushButtonClickNotifiesOnlyWhenReleasedInside) {
  WindowHandle b = MakeControl(top_, kButtonClass, "&Open", style::kTabStop, 10, 10, 90, 40, 11);
  Click(b, 45, 20);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked}));

  // Pressed, dragged off and released outside: no click.
  Point inside = ScreenToClient(top_, ClientToScreen(b, {45, 20}));
  // The display takes positions in the top window, hence the conversion of the point inside the
  // button. The point 300, 250 lies well outside it.
  DisplayMouse(top_, MouseAction::Down, MouseButton::Left, inside.x, inside.y, 0);
  DisplayMouse(top_, MouseAction::Move, MouseButton::None, 300, 250, 0);
  DisplayMouse(top_, MouseAction::Up, MouseButton::Left, 300, 250, 0);
  Pump();
  EXPECT_TRUE(Notifications(11).empty());

  // A move from elsewhere between the press and a release on the button (the
  // display reporting where the pointer rests while a click is injected)
  // does not cost the click.
  DisplayMouse(top_, MouseAction::Down, MouseButton::Left, inside.x, inside.y, 0);
  DisplayMouse(top_, MouseAction::Move, MouseButton::None, 300, 250, 0);
  DisplayMouse(top_, MouseAction::Up, MouseButton::Left, inside.x, inside.y, 0);
  Pump();
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked}));

  // Nor does the focus leaving the button meanwhile.
  DisplayMouse(top_, MouseAction::Down, MouseButton::Left, inside.x, inside.y, 0);
  // Pumped here so that the button has handled the press before the focus is taken away.
  Pump();
  SetFocus(top_);
  DisplayMouse(top_, MouseAction::Up, MouseButton::Left, inside.x, inside.y, 0);
  Pump();
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked}));

  // The step before left the focus on the top window, and the keys are meant for a focused button.
  SetFocus(b);
  PressKey(b, key::kSpace);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked})) << "Space on the focused button";
  PressKey(b, key::kReturn);
  EXPECT_EQ(Notifications(11), (std::vector<int>{notify::kButtonClicked})) << "Enter on the focused button";

  // Comes last, since the button stays disabled from here on.
  EnableWindow(b, false);
  Click(b, 45, 20);
  EXPECT_TRUE(Notifications(11).empty()) << "a disabled button takes no clicks";
}

// The check box lies within the group box's area, so both kinds of button are tried where they
// overlap.
TEST_F(ControlTest, CheckBoxTogglesAndGroupBoxIgnoresClicks) {
  WindowHandle group = MakeControl(top_, kButtonClass, "Sprite", bs::kGroupBox, 0, 0, 300, 200, 20);
  WindowHandle check = MakeControl(top_, kButtonClass, "Alpha Blending", bs::kAutoCheckBox | style::kTabStop, 10, 20,
                                   200, 24, 21);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 0);
  Click(check, 5, 12);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 1);
  Click(check, 5, 12);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 0);
  // Two clicks, two notifications. Read before the check is set by message, so it covers the
  // clicks alone.
  EXPECT_EQ(Count(Notifications(21), notify::kButtonClicked), 2);
  SendMessage(check, bm::kSetCheck, 1);
  EXPECT_EQ(SendMessage(check, bm::kGetCheck), 1);
  // Inside the group box but clear of the check box, which ends at x 210 and y 44.
  Click(group, 250, 150);
  EXPECT_TRUE(Notifications(20).empty());
}

// The group style starts a new group, so A and B belong together and C stands alone.
TEST_F(ControlTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
  WindowHandle a = MakeControl(top_, kButtonClass, "A", bs::kAutoRadioButton | style::kGroup, 0, 0, 80, 20, 1);
  WindowHandle b = MakeControl(top_, kButtonClass, "B", bs::kAutoRadioButton, 0, 20, 80, 20, 2);
  WindowHandle c = MakeControl(top_, kButtonClass, "C", bs::kAutoRadioButton | style::kGroup, 0, 40, 80, 20, 3);
  // C is checked first so that its mark has to survive the clicks on A and B. A comes before B so
  // that B has a mark to clear.
  Click(c, 5, 10);
  Click(a, 5, 10);
  Click(b, 5, 10);
  EXPECT_EQ(SendMessage(a, bm::kGetCheck), 0);
  EXPECT_EQ(SendMessage(b, bm::kGetCheck), 1);
  EXPECT_EQ(SendMessage(c, bm::kGetCheck), 1) << "another group";
}
