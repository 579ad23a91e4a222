// The keyboard and mouse devices over the real engine's window: input
// handed to the window by the automation's raw-input steps comes out of
// GetButtonEvents and GetAxisEvents in time order, with the right names,
// characters and kernel times, in the next Update.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testing/DeviceTestKernel.h"
#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"
#include "shared/IController.h"
#include "shared/IEngine.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"

namespace nvx::input {
namespace {

// A ButtonEvent is packed: its fields are read by value before they are compared.
struct Unpacked {
  int32_t button;
  int16_t up;
  uint32_t time;
};
Unpacked Unpack(const ButtonEvent& e) { return {e.button, e.up, e.time}; }

using devices::testing::DeviceTestKernel;

class ControllerDevices : public ::testing::Test {
 protected:
  // The settings file has to exist before the engine starts. It asks for 200 x 150 pixels, which
  // makes 199,149 the last pixel in the mouse test. A failed start ends SetUp with a fatal
  // failure, and GoogleTest then skips the test body.
  void SetUp() override {
    kernel.WriteText("System/Config/DrexEngine.ini",
                     "[Screen]\nWidth = \"200\"\nHeight = \"150\"\n[Frame]\nRate = \"0\"\n");
    ASSERT_NE(kernel.StartDevice("DrexEngine"), nullptr) << DeviceTestKernel::PrintedText();
    keyboard = Controller("Keyboard");
    mouse = Controller("Mouse");
  }
  // A device that does not start is recorded as a failure here and comes back as null. The tests
  // therefore begin with ASSERT_TRUE on the pointers they use, which stops them before a null is
  // called.
  IController* Controller(const char* name) {
    IDeviceComponent* device = kernel.StartDevice(name);
    EXPECT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    return device ? static_cast<IController*>(device->GetSpecialInterface()) : nullptr;
  }
  // A fatal ASSERT in a helper returns from the helper only. After a script that fails to parse or
  // run, the calling test is marked failed but goes on with its next line.
  void Steps(const std::string& script) {
    std::vector<platform::automation::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(platform::automation::ParseScript(script, steps, &error)) << error;
    ASSERT_TRUE(platform::automation::ScriptRunner::Run(steps));
  }
  uint32_t Now() { return kernel.Kernel()->GetTime(); }
  // Waits until the kernel clock has moved past t (it counts 500 units a second).
  void WaitPast(uint32_t t) {
    while (Now() == t) std::this_thread::yield();
  }

  DeviceTestKernel kernel;
  IController* keyboard = nullptr;
  IController* mouse = nullptr;
};

struct Key {
  std::string name;
  char character;
  bool up;
};

// Reads the lists that the last Update left, so the caller has to call Update first. The button in
// an event is an index into the GetButtons records, and name and character come from that record;
// this is how A with and without Shift can be told apart.
std::vector<Key> KeysOf(IController* keyboard) {
  std::vector<Key> keys;
  const ButtonInfo buttons = keyboard->GetButtons();
  const ButtonEventList events = keyboard->GetButtonEvents();
  for (int i = 0; i < events.count; ++i) {
    const ButtonRecord& r = buttons.buttons[Unpack(events.events[i]).button];
    keys.push_back({r.name, char(r.character), Unpack(events.events[i]).up != 0});
  }
  return keys;
}

TEST_F(ControllerDevices, KeysComeOutInOrderWithTheirNamesAndCharacters) {
  ASSERT_TRUE(keyboard && mouse);
  const uint32_t before = Now();
  Steps(
      "key-down Drex-Engine A\nkey-up Drex-Engine A\n"
      "key-down Drex-Engine LSHIFT\nkey-down Drex-Engine A\nkey-up Drex-Engine LSHIFT\nkey-up Drex-Engine A\n"
      "key-down Drex-Engine RETURN\nkey-down Drex-Engine BACKSPACE\nkey-down Drex-Engine ESC\n");
  const uint32_t after = Now();
  keyboard->Update(after);  // the next Update: no event waits for a second one
  const std::vector<Key> keys = KeysOf(keyboard);
  // The second A is released after LSHIFT, yet its release still carries 'A': a release has to
  // give the record its press gave, or the shifted key would seem to stay down.
  const std::vector<Key> expected = {{"A", 'a', false},     {"A", 'a', true},        {"LSHIFT", 0, false},
                                     {"A", 'A', false},     {"LSHIFT", 0, true},     {"A", 'A', true},
                                     {"RETURN", 13, false}, {"BACKSPACE", 9, false}, {"ESC", 0, false}};
  ASSERT_EQ(keys.size(), expected.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].name, expected[i].name) << i;
    EXPECT_EQ(keys[i].character, expected[i].character) << i;
    EXPECT_EQ(keys[i].up, expected[i].up) << i;
  }
  const ButtonEventList events = keyboard->GetButtonEvents();
  for (int i = 0; i < events.count; ++i) {
    // Bounded by the clock readings taken around the script. Neighbouring events may share a tick,
    // hence GE and not GT below.
    EXPECT_GE(Unpack(events.events[i]).time, before);
    EXPECT_LE(Unpack(events.events[i]).time, after);
    if (i > 0) {
      EXPECT_GE(Unpack(events.events[i]).time, Unpack(events.events[i - 1]).time);
    }
  }
  // ESC was pressed and never released, so it counts as down after the Update; the lower-case name
  // has to find it too.
  EXPECT_TRUE(keyboard->IsButtonDown(keyboard->FindButton("esc")));
  keyboard->Update(Now());
  EXPECT_EQ(keyboard->GetButtonEvents().events, nullptr);
}

TEST_F(ControllerDevices, TheMouseReportsScreenPixelsAndItsButtons) {
  ASSERT_TRUE(keyboard && mouse);
  Steps(
      "mouse-move Drex-Engine 10 20\nmouse-down Drex-Engine 10 20\nmouse-up Drex-Engine 12 20\n"
      "click-at Drex-Engine 199 149 2\n");
  mouse->Update(Now() + 4);  // motion after a button is stamped a tick later
  const AxisEventList axes = mouse->GetAxisEvents();
  std::vector<std::pair<int, float>> moves;
  for (int i = 0; i < axes.count; ++i) moves.push_back({axes.events[i].axis, axes.events[i].value});
  const int x = mouse->FindAxis("x"), y = mouse->FindAxis("Y");
  // Only a coordinate that changes gives an event. The press at 10,20 adds none, the release at
  // 12,20 adds x alone, and the click at 199,149 adds both.
  EXPECT_EQ(moves, (std::vector<std::pair<int, float>>{{x, 10}, {y, 20}, {x, 12}, {x, 199}, {y, 149}}));
  const ButtonEventList buttons = mouse->GetButtonEvents();
  ASSERT_EQ(buttons.count, 4);
  EXPECT_EQ(Unpack(buttons.events[0]).button, mouse->FindButton("BUTTON1"));
  EXPECT_EQ(Unpack(buttons.events[1]).up, 1);
  EXPECT_EQ(Unpack(buttons.events[2]).button, mouse->FindButton("button2"));
  EXPECT_NE(mouse->GetAxes().mode, kAxisRelative);
}

TEST_F(ControllerDevices, TheMousePageTellsItsAxesAndButtonsAndTakesNothing) {
  ASSERT_TRUE(mouse);
  auto* device = reinterpret_cast<IDeviceComponent*>(mouse->GetDevice());
  ISetup* setup = device->GetSetupInterface();
  ASSERT_NE(setup, nullptr);
  ItemList* entries = setup->GetEntries();
  ASSERT_NE(entries, nullptr);
  std::string group, buttons, axes;
  for (void* item = entries->First(); item; item = entries->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    if (SetupEntryKindOf(*entry) == SE_GROUP) group = entry->value;
    // A name may be null, and std::string must not be built from null, so the pointer is tested
    // first.
    if (entry->name && std::string(entry->name) == "Buttons") buttons = entry->value;
    if (entry->name && std::string(entry->name) == "Axes") axes = entry->value;
  }
  EXPECT_EQ(group, "Controls");
  const ButtonInfo info = mouse->GetButtons();
  for (int i = 0; i < info.count; ++i) EXPECT_NE(buttons.find(info.buttons[i].name), std::string::npos) << i;
  const AxisInfo axisInfo = mouse->GetAxes();
  for (int i = 0; i < axisInfo.count; ++i) EXPECT_NE(axes.find(axisInfo.names[i]), std::string::npos) << i;
  EXPECT_EQ(setup->ApplyEntries(entries), nullptr);
}

TEST_F(ControllerDevices, TwoControllersEventsMergeByTime) {
  ASSERT_TRUE(keyboard && mouse);
  Steps("key-down Drex-Engine Q\n");
  // The clock has to move on between the steps, or two events could share a tick and the strict
  // comparisons below would fail.
  WaitPast(Now());
  Steps("mouse-move Drex-Engine 5 6\n");
  WaitPast(Now());
  Steps("key-up Drex-Engine Q\n");
  const uint32_t t = Now();
  keyboard->Update(t);
  mouse->Update(t);
  const ButtonEventList keys = keyboard->GetButtonEvents();
  const AxisEventList moves = mouse->GetAxisEvents();
  ASSERT_EQ(keys.count, 2);
  // One move gives two events, one for x and one for y, so events[1] is the last motion.
  ASSERT_EQ(moves.count, 2);
  EXPECT_LT(Unpack(keys.events[0]).time, moves.events[0].time);
  EXPECT_LT(moves.events[1].time, Unpack(keys.events[1]).time);
}

TEST_F(ControllerDevices, EventsAfterTheUpdateTimeWaitForTheNextUpdate) {
  ASSERT_TRUE(keyboard && mouse);
  const uint32_t before = Now();
  // Past this point the key press is stamped later than before, so Update(before) has to hold it
  // back and Update(Now()) has to deliver it.
  WaitPast(before);
  Steps("key-down Drex-Engine Z\n");
  keyboard->Update(before);
  EXPECT_EQ(keyboard->GetButtonEvents().count, 0);
  keyboard->Update(Now());
  EXPECT_EQ(keyboard->GetButtonEvents().count, 1);
}

}  // namespace
}  // namespace nvx::input
