// A person with a gamepad in the installed GUI: with the gamepad lines of
// the installed "KVWindows.ini" taken in place of the mouse's, the left
// stick moves the cursor onto a button and A clicks it; the d-pad moves the
// focus and A presses the focused button. The real engine,
// input devices and GUI in this process on the test's clock, the pad
// SDL's virtual one; a full stick moves the cursor 400 pixels a second, 40
// in each frame of 50 kernel time units.
#include <gtest/gtest.h>

#include <string>

#include "devices/Gamepad/tests/PadBinding.h"
#include "platform/input/Gamepad.h"
#include "shared/gui/GuiWidgets.h"
#include "testing/gui/InstalledGui.h"

namespace nvx::gamepad {
namespace {

using kvwindows::test::InstalledGui;
using kvwindows::test::InstalledGuiOptions;
namespace pad = platform::virtual_pad;

constexpr uint32_t kFrameUnits = 50;
constexpr int kFull = 32767;

int32_t CountClick(GuiObject*, int32_t code, int32_t, void* user) {
  if (code == BUTTON_CLICKED) ++*static_cast<int*>(user);
  return 1;
}

class GamepadJourney : public ::testing::Test {
 protected:
  GamepadJourney() : installed(InstalledGuiOptions{.controllers = {"Gamepad"}, .guiIni = WithThePadBinding}) {}

  void SetUp() override {
    ASSERT_TRUE(installed.Ready()) << installed.Printed();
    gui = installed.gui;
    const PanelParams picture{.fill = 0, .background = 1, .sprite = -1};
    const GuiRect screen{0, 0, 799, 599};
    desktop = gui->CreateObject(GUI_PANEL, nullptr, &screen, &picture);
    ASSERT_NE(desktop, nullptr);
    gui->SetDesktop(desktop);
  }
  void TearDown() override {
    pad::Detach();
    if (desktop) gui->DestroyObject(desktop);
  }
  GuiObject* Button(const char* caption, float x, float y, int* clicks) {
    return Button(desktop, caption, x, y, clicks);
  }
  GuiObject* Button(GuiObject* parent, const char* caption, float x, float y, int* clicks) {
    const ButtonParams params{.mode = BUTTON_TEXT, .text = {.caption = caption, .boxOnRight = 0}};
    const GuiRect rect{x, y, x + 119, y + 39};
    GuiObject* button = gui->CreateObject(GUI_BUTTON, parent, &rect, &params);
    EXPECT_NE(button, nullptr) << installed.Printed();
    gui->AddListener(button, CountClick, clicks);
    return button;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      installed.kernel->AdvanceClock(kFrameUnits);
      installed.FrameNow();
    }
  }
  void PressA() {
    ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("A"), true));
    Frames(1);
    ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("A"), false));
    Frames(1);
  }

  InstalledGui installed;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
};

TEST_F(GamepadJourney, TheLeftStickMovesTheCursorOntoAButtonAndAClicksIt) {
  int clicks = 0, others = 0;
  Button("Push", 320, 180, &clicks);
  Button("Elsewhere", 40, 400, &others);
  Frames(1);
  std::string why;
  ASSERT_TRUE(pad::Attach(why)) << why;  // plugged in with the GUI running
  PressA();                              // the cursor in its corner, over no button
  EXPECT_EQ(clicks + others, 0);

  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), kFull));
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), kFull));
  Frames(5);  // to (200, 200)
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), 0));
  Frames(4);  // to (360, 200), inside the button
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), 0));
  Frames(1);
  PressA();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 0);

  // Back down and left onto the other button, the stick pushed part of the way.
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), -19660));  // half speed beyond the dead zone
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), 19660));
  Frames(11);  // 220 pixels each way: to (140, 420)
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), 0));
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), 0));
  Frames(1);
  PressA();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 1);
}

// The d-pad moves the focus as TAB and Shift+TAB do, and A presses the
// focused button wherever the cursor is, until the cursor moves again.
TEST_F(GamepadJourney, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
  const WindowParams params{.style = 0, .background = 0};
  const GuiRect rect{100, 100, 499, 399};
  GuiObject* window = gui->CreateObject(GUI_WINDOW, desktop, &rect, &params);
  ASSERT_NE(window, nullptr);
  int first = 0, second = 0, third = 0;
  GuiObject* one = Button(window, "One", 40, 40, &first);
  Button(window, "Two", 40, 100, &second);
  Button(window, "Three", 40, 160, &third);
  std::string why;
  ASSERT_TRUE(pad::Attach(why)) << why;
  Frames(1);
  // The cursor onto "One" (from the window's (140, 140) on), a click there.
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), kFull));
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), kFull));
  Frames(4);  // to (160, 160)
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), 0));
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTY"), 0));
  Frames(1);
  PressA();
  ASSERT_EQ(first, 1);
  ASSERT_EQ(gui->GetFocus(), one);

  const auto press = [&](const char* button) {
    ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex(button), true));
    Frames(1);
    ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex(button), false));
    Frames(1);
  };
  press("DPAD_DOWN");
  press("DPAD_DOWN");
  PressA();  // the cursor still on "One"
  EXPECT_EQ(third, 1);
  EXPECT_EQ(first, 1);
  press("DPAD_UP");
  PressA();
  EXPECT_EQ(second, 1);
  press("DPAD_DOWN");
  press("DPAD_DOWN");  // round to the first
  PressA();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second + third, 2);
}

}  // namespace
}  // namespace nvx::gamepad
