// The gamepad device over SDL's virtual pad, in this process and without a
// display: a pad plugged in is taken, its buttons come out as events with
// their standard names, its held sticks as relative motion scaled by the
// dead zone and the speed, and a pad pulled out leaves the device running
// with nothing to report until a pad is plugged in again. Each virtual pad
// call returns once the device's reader has read it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/input/Gamepad.h"
#include "shared/IController.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"
#include "testing/DeviceTestKernel.h"

namespace nvx::gamepad {
namespace {

using devices::testing::DeviceTestKernel;
namespace pad = platform::virtual_pad;

constexpr int kFull = 32767;

struct Press {
  std::string name;
  bool up;
};

class GamepadDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel.UseTestClock(1000);
    Start();
  }
  void TearDown() override {
    pad::Detach();
    kernel.StopDevices();
  }
  void Start() {
    IDeviceComponent* device = kernel.StartDevice("Gamepad");
    ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    gamepad = static_cast<IController*>(device->GetSpecialInterface());
    setup = device->GetSetupInterface();
    gamepad->Update(Now());  // where the motion is counted from
  }
  void Attach() {
    std::string why;
    ASSERT_TRUE(pad::Attach(why)) << why;
  }
  uint32_t Now() { return kernel.Kernel()->GetTime(); }
  // One Update `units` of kernel time after the last.
  void Later(uint32_t units) {
    kernel.AdvanceClock(units);
    gamepad->Update(Now());
  }
  std::vector<Press> Presses() {
    std::vector<Press> presses;
    const ButtonEventList list = gamepad->GetButtonEvents();
    for (int i = 0; i < list.count; ++i) {
      const ButtonEvent e = list.events[i];
      presses.push_back({gamepad->GetButtons().buttons[e.button].name, e.up != 0});
    }
    return presses;
  }
  float MotionOf(const char* axis) {
    float total = 0;
    const AxisEventList list = gamepad->GetAxisEvents();
    for (int i = 0; i < list.count; ++i)
      if (list.events[i].axis == gamepad->FindAxis(axis)) total += list.events[i].value;
    return total;
  }
  std::string Entry(const std::string& name) {
    ItemList* entries = setup->GetEntries();
    for (void* item = entries->First(); item; item = entries->Next()) {
      auto* entry = static_cast<SetupEntry*>(item);
      if (entry->name && name == entry->name) return entry->value;
    }
    return "(none)";
  }

  DeviceTestKernel kernel;
  IController* gamepad = nullptr;
  ISetup* setup = nullptr;
};

TEST_F(GamepadDevice, TellsItsStandardAxesAndButtons) {
  const AxisInfo axes = gamepad->GetAxes();
  EXPECT_EQ(axes.mode, kAxisRelative);
  std::vector<std::string> axisNames(axes.names, axes.names + axes.count);
  EXPECT_EQ(axisNames, (std::vector<std::string>{"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"}));
  std::vector<std::string> buttons;
  for (int i = 0; i < gamepad->GetButtons().count; ++i) buttons.push_back(gamepad->GetButtons().buttons[i].name);
  // A record holds nine letters: the longer names are cut there, and found whole.
  EXPECT_EQ(buttons,
            (std::vector<std::string>{"A", "B", "X", "Y", "BACK", "START", "GUIDE", "LEFTSTICK", "RIGHTSTIC",
                                      "LEFTSHOUL", "RIGHTSHOU", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGH"}));
  EXPECT_EQ(gamepad->FindButton("dpad_left"), 13);
  EXPECT_EQ(gamepad->FindButton("DPAD_RIGHT"), 14);
  EXPECT_EQ(gamepad->FindButton("RightShoulder"), 10);
  EXPECT_EQ(gamepad->FindButton("DPAD_RIGH"), 14);
  EXPECT_EQ(gamepad->FindButton("DPAD"), -1);
  EXPECT_EQ(gamepad->FindAxis("triggerRight"), 5);
}

TEST_F(GamepadDevice, APadPluggedInPulledOutAndPluggedInAgain) {
  EXPECT_EQ(Entry("Pad"), "No pad is connected");
  Later(50);
  EXPECT_EQ(gamepad->GetButtonEvents().count, 0);
  EXPECT_EQ(gamepad->GetAxisEvents().count, 0);

  Attach();
  EXPECT_EQ(Entry("Pad"), "NVX Virtual Pad");
  EXPECT_NE(DeviceTestKernel::PrintedText().find("Gamepad: Using the pad NVX Virtual Pad.\n"), std::string::npos);
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), kFull));
  ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("A"), true));
  Later(50);
  EXPECT_FLOAT_EQ(MotionOf("LEFTX"), 0.4f);  // 400 pixels a second for a tenth of one, at the GUI's 100
  EXPECT_EQ(gamepad->GetAxisEvents().count, 1);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(Presses()[0].name, "A");
  EXPECT_FALSE(Presses()[0].up);
  EXPECT_TRUE(gamepad->IsButtonDown(gamepad->FindButton("A")));

  ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("A"), false));
  ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("DPAD_DOWN"), true));
  Later(1);
  ASSERT_EQ(Presses().size(), 2u);
  EXPECT_EQ(Presses()[0].name, "A");
  EXPECT_TRUE(Presses()[0].up);
  EXPECT_EQ(Presses()[1].name, "DPAD_DOWN");

  // Pulled out with the stick pushed and a button held: the button is let go.
  ASSERT_TRUE(pad::Detach());
  EXPECT_EQ(Entry("Pad"), "No pad is connected");
  EXPECT_NE(DeviceTestKernel::PrintedText().find("Gamepad: The pad was pulled out.\n"), std::string::npos);
  Later(50);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(Presses()[0].name, "DPAD_DOWN");
  EXPECT_TRUE(Presses()[0].up);
  EXPECT_EQ(gamepad->GetAxisEvents().count, 0);
  Later(50);
  EXPECT_EQ(gamepad->GetButtonEvents().count, 0);
  EXPECT_EQ(gamepad->GetAxisEvents().count, 0);
  EXPECT_EQ(gamepad->GetButtons().count, 15);  // still running

  Attach();
  ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("START"), true));
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("RIGHTY"), -kFull));
  Later(25);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(Presses()[0].name, "START");
  EXPECT_FLOAT_EQ(MotionOf("RIGHTY"), -0.2f);
}

// How far an axis held for a tenth of a second moves at the installed dead
// zone (a fifth of the way) and speed.
TEST_F(GamepadDevice, HeldAxesMoveByTheirDeflectionBeyondTheDeadZone) {
  struct Case {
    const char* axis;
    int raw;
    float motion;
  };
  const Case cases[] = {
      {"LEFTX", 0, 0.0f},           {"LEFTX", 6000, 0.0f},      // inside the dead zone
      {"LEFTX", -6600, -0.0007f},   {"LEFTY", 19660, 0.2f},     // 0.6 of the way: half beyond the zone
      {"LEFTY", -32768, -0.4f},     {"RIGHTX", kFull, 0.4f},    //
      {"TRIGGERLEFT", kFull, 0.4f}, {"TRIGGERRIGHT", 0, 0.0f},  //
  };
  Attach();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.raw));
    ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex(c.axis), c.raw));
    Later(50);
    EXPECT_NEAR(MotionOf(c.axis), c.motion, 0.0002f);
    ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex(c.axis), 0));
    Later(1);
  }
  // A long pause counts as half a second.
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), kFull));
  Later(5000);
  EXPECT_FLOAT_EQ(MotionOf("LEFTX"), 2.0f);
  Later(0);
  EXPECT_EQ(gamepad->GetAxisEvents().count, 0);
}

TEST_F(GamepadDevice, ThePageSetsTheDeadZoneAndSpeedAtOnceAndWritesThem) {
  EXPECT_EQ(Entry("Dead zone (percent)"), "20|0|5|90");
  EXPECT_EQ(Entry("Speed (pixels a second)"), "400|10|10|5000");
  ItemList* entries = setup->GetEntries();
  for (void* item = entries->First(); item; item = entries->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    if (!entry->name) continue;
    if (std::string(entry->name) == "Dead zone (percent)") std::snprintf(entry->value, 32, "50|0|5|90");
    if (std::string(entry->name) == "Speed (pixels a second)") std::snprintf(entry->value, 32, "800|10|10|5000");
  }
  ItemList* accepted = setup->ApplyEntries(entries);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->Count(), 2);
  std::ifstream in(kernel.Path("System/Config/Gamepad.ini"));
  std::stringstream ini;
  ini << in.rdbuf();
  EXPECT_NE(ini.str().find("DeadZone = \"0.5000\""), std::string::npos) << ini.str();
  EXPECT_NE(ini.str().find("Speed = \"800.0000\""), std::string::npos) << ini.str();

  Attach();
  ASSERT_TRUE(pad::SetAxis(platform::PadAxisIndex("LEFTX"), 19660));  // 0.6: a fifth beyond a zone of half
  Later(50);
  EXPECT_NEAR(MotionOf("LEFTX"), 0.16f, 0.0002f);
}

TEST_F(GamepadDevice, StoppedAndStartedAgainItTakesThePadStillPluggedIn) {
  Attach();
  kernel.StopDevices();
  Start();
  EXPECT_EQ(Entry("Pad"), "NVX Virtual Pad");
  ASSERT_TRUE(pad::SetButton(platform::PadButtonIndex("Y"), true));
  Later(1);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(Presses()[0].name, "Y");
}

// The automation's pad steps, as a script in the kernel's process uses them.
TEST_F(GamepadDevice, ScriptStepsPlugInMoveAndPressThePad) {
  const auto run = [](const std::string& script, std::string* error) {
    std::vector<platform::automation::ScriptStep> steps;
    if (!platform::automation::ParseScript(script, steps, error)) return false;
    for (const auto& step : steps)
      if (!platform::automation::ScriptRunner::RunStep(step, error)) return false;
    return true;
  };
  std::string error;
  ASSERT_TRUE(run("pad-attach\npad-axis lefty 32767\npad-button start down\n", &error)) << error;
  Later(50);
  EXPECT_FLOAT_EQ(MotionOf("LEFTY"), 0.4f);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(Presses()[0].name, "START");
  EXPECT_FALSE(run("pad-attach\n", &error));
  EXPECT_EQ(error, "a virtual pad is attached already");
  ASSERT_TRUE(run("pad-detach\n", &error)) << error;
  EXPECT_EQ(Entry("Pad"), "No pad is connected");
  EXPECT_FALSE(run("pad-button A down\n", &error));
  EXPECT_EQ(error, "no virtual pad is attached");
}

}  // namespace
}  // namespace nvx::gamepad
