#pragma once
// A fixture for class tests that go through the real input pass: the
// recording controllers "Keys" (row 0) and "Mice" (row 1, absolute X and Y,
// buttons B1 and B2) bound in a "KVWindows.ini" in memory, with a desktop.
// The keyboard has the test's keys followed by the six modifier keys.
#include <string>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ConfigFile.h"
#include "testing/MemoryFileSystem.h"

namespace nvx::kvwindows::test {

class BoundInput : public GuiFixture {
 protected:
  void StartInput(std::vector<std::string> keys, const std::string& characters) {
    for (const char* modifier : {"LALT", "RALT", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL"}) keys.push_back(modifier);
    Keys().SetName("Keys");
    Keys().SetButtons(keys, characters);
    Mice().SetName("Mice");
    Mice().SetAxes({"X", "Y"}, 0);
    Mice().SetButtons({"B1", "B2"});
    const std::string ini =
        "[Controller]\nKeyboard = \"Keys\"\nMouse = \"Mice\"\n[Binding]\nMouseXAxis = \"Mice.X\"\n"
        "MouseYAxis = \"Mice.Y\"\nMouseButton1 = \"Mice.B1\"\nMouseButton2 = \"Mice.B2\"\nLeftAlt = \"Keys.LALT\"\n"
        "RightAlt = \"Keys.RALT\"\nLeftShift = \"Keys.LSHIFT\"\nRightShift = \"Keys.RSHIFT\"\n"
        "LeftCtrl = \"Keys.LCTRL\"\nRightCtrl = \"Keys.RCTRL\"\n";
    nvx::test::MemoryFileSystem::Bytes("KVWindows.ini") = std::vector<uint8_t>(ini.begin(), ini.end());
    ASSERT_TRUE(config.Open(TestKernel(), "KVWindows.ini"));
    Device().config = &config;
    ASSERT_TRUE(LoadControllers());
    ASSERT_TRUE(ReadBindings());
    MakeDesktop();
  }
  void TearDown() override {
    ReleaseControllers();
    if (config.IsOpen()) config.Close();
    Device().config = nullptr;
    GuiFixture::TearDown();
  }

  static RecordingController& Keys() { return RecordingController::Get(0); }
  static RecordingController& Mice() { return RecordingController::Get(1); }
  static int32_t KeyNamed(const char* name) { return Keys().FindButton(name); }
  static void Key(int32_t key, uint32_t down, uint32_t up) {
    Keys().QueueButton(key, false, down);
    Keys().QueueButton(key, true, up);
  }
  static void MoveTo(float x, float y, uint32_t time) {
    Mice().QueueAxis(0, x, time);
    Mice().QueueAxis(1, y, time);
  }
  static void Click(uint32_t down, uint32_t up) {
    Mice().QueueButton(0, false, down);
    Mice().QueueButton(0, true, up);
  }

  ConfigFile config;
};

}  // namespace nvx::kvwindows::test
