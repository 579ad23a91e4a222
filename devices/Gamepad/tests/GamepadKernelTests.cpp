// The gamepad in the real kernel, headless, on a copy of the installation
// tree whose "KVWindows.ini" takes the installed gamepad binding: the GUI
// demo's GUI opens the gamepad on demand, the automation's virtual pad is
// taken, its held stick takes the engine's cursor from its corner to the
// opposite one and back, and its d-pad moves the focus into the demo's
// front window, which shows it. The stick is held long enough for the
// cursor to reach the screen's edge however the frames fall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "devices/Gamepad/tests/PadBinding.h"
#include "platform/canvas/Png.h"
#include "testing/GoldenFrame.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace nvx::gamepad {
namespace {

namespace fsys = std::filesystem;
using devices::testing::Crop;
using nvx::test::KernelProcess;
using nvx::test::TestTree;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Same(const platform::Bitmap& a, const platform::Bitmap& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST(GamepadKernel, TheDemoIsDrivenByAPadThroughTheInstalledBinding) {
  TestTree tree;
  const char* root = std::getenv("NVX_ROOT");
  fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  tree.Write("System/Config/KVWindows.ini", WithThePadBinding(tree.Read("System/Config/KVWindows.ini")));
  // The stick moves the cursor by the time it is held: 120 frames (two
  // seconds) at 5000 pixels a second cross the screen many times over,
  // whatever the frames' pace on a loaded machine.
  tree.Write("System/Config/Gamepad.ini", "[Axes]\nSpeed = \"5000.0000\"\nDeadZone = \"0.2000\"\n");
  const std::string frames = "wait-frames Drex-Engine 3 20000\n", hold = "wait-frames Drex-Engine 120 20000\n";
  const auto snapshot = [&](const char* name) { return "snapshot Drex-Engine " + tree.Path(name) + "\n"; };
  const auto stick = [](int x, int y) {
    return "pad-axis LEFTX " + std::to_string(x) + "\npad-axis LEFTY " + std::to_string(y) + "\n";
  };
  const std::string script = "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 4 20000\npad-attach\n" + frames +
                             snapshot("start.png") + stick(32767, 32767) + hold + stick(0, 0) + frames +
                             snapshot("corner.png") + stick(-32768, -32768) + hold + stick(0, 0) + frames +
                             "pad-button DPAD_DOWN down\n" + frames + "pad-button DPAD_DOWN up\n" + frames +
                             snapshot("focused.png") + "pad-detach\n" + frames +
                             "key-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";
  tree.Write("script.txt", script);
  KernelProcess kernel(
      tree, {"GuiDemo"},
      {"NVX_AUTOMATION=" + tree.Path("script.txt"), "NVX_AUTOMATION_LOG=" + tree.Path("log.txt"), "NVX_AUDIO=none"});
  const int code = kernel.WaitExit(60000);
  kernel.JoinReaders();
  const std::string output = kernel.Output(), log = ReadFile(tree.Path("log.txt"));
  ASSERT_EQ(code, 0) << output << log;
  EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  EXPECT_EQ(output.find("KVWindows.ini"), std::string::npos) << "every binding was taken\n" << output;
  std::string missing;
  EXPECT_TRUE(nvx::test::InOrder(
      output, {"Gamepad: Using the pad NVX Virtual Pad.", "Gamepad: The pad was pulled out.", "GuiDemo: Ended by ESC."},
      &missing))
      << missing << "\n"
      << output;

  platform::Bitmap start, corner, focused;
  std::string error;
  ASSERT_TRUE(platform::LoadPngFile(tree.Path("start.png"), start, &error)) << error;
  ASSERT_TRUE(platform::LoadPngFile(tree.Path("corner.png"), corner, &error)) << error;
  ASSERT_TRUE(platform::LoadPngFile(tree.Path("focused.png"), focused, &error)) << error;
  // The cursor starts in the top left corner and leaves it for the bottom right one.
  const auto topLeft = [](const platform::Bitmap& b) { return Crop(b, 0, 0, 48, 48); };
  const auto bottomRight = [](const platform::Bitmap& b) { return Crop(b, b.width - 8, b.height - 8, 8, 8); };
  EXPECT_FALSE(Same(topLeft(start), topLeft(corner))) << "the cursor did not leave its corner";
  EXPECT_FALSE(Same(bottomRight(start), bottomRight(corner))) << "the cursor did not reach the opposite corner";
  EXPECT_TRUE(Same(bottomRight(start), bottomRight(focused))) << "the cursor did not come back";
  // The front window, "Ranges" at 20, 430, shows the focus the d-pad gave it.
  const auto ranges = [](const platform::Bitmap& b) { return Crop(b, 20, 430, 340, 150); };
  EXPECT_TRUE(Same(ranges(start), ranges(corner)));
  EXPECT_FALSE(Same(ranges(corner), ranges(focused))) << "the d-pad moved no focus";
}

}  // namespace
}  // namespace nvx::gamepad
