// The "Setup" program in the real kernel, on a copy of the installation
// tree, headless: started with the program's name it ends with the kernel;
// a person's journey through raw input on the engine's window changes the
// GUI's settings, which are in its ini file after the system stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing/GoldenFrame.h"
#include "platform/canvas/Png.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace nvx::setup::test {
namespace {

using nvx::test::KernelProcess;
using nvx::test::RunKernel;
using nvx::test::TestTree;

const std::vector<std::string> kHeadless = {"NVX_DISPLAY=headless", "NVX_AUDIO=none"};

TEST(SetupRun, WithoutAGuiTheProgramSaysSoAndTheKernelEnds) {
  TestTree tree;
  std::string devices = tree.Read("System/Config/Devices.ini");
  const size_t gui = devices.find("[KVWindows]");
  ASSERT_NE(gui, std::string::npos);
  const size_t next = devices.find('[', gui + 1);
  devices.erase(gui, next == std::string::npos ? std::string::npos : next - gui);
  tree.Write("System/Config/Devices.ini", devices);
  KernelProcess kernel(tree, {"Setup"}, kHeadless);
  EXPECT_TRUE(kernel.WaitForOutput("Setup: No GUI is running!\n", 20000)) << kernel.Output();
  EXPECT_EQ(kernel.WaitExit(20000), 0) << kernel.Output();
}

// A tree with the installed look, and a script for the engine's window.
class SetupJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    std::filesystem::copy(std::filesystem::path(root ? root : "root") / "Data", tree.Path("Data"),
                          std::filesystem::copy_options::recursive);
  }
  std::vector<std::string> Environment(const std::string& script) const {
    std::ofstream(tree.Path("script.txt")) << script;
    std::vector<std::string> environment = kHeadless;
    environment.push_back("NVX_AUTOMATION=" + tree.Path("script.txt"));
    environment.push_back("NVX_AUTOMATION_LOG=" + tree.Path("log.txt"));
    return environment;
  }
  std::string Log() const { return tree.Exists("log.txt") ? tree.Read("log.txt") : ""; }

  TestTree tree;
};

// The first frames of the dialog, then the "Graphic" group button (the
// second of the left column) and "KV Windows", the second title of its list.
const std::string kOpenGuiPage =
    "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n"
    "click-at Drex-Engine 65 52\nwait-frames Drex-Engine 3 20000\n"
    "click-at Drex-Engine 172 44\nwait-frames Drex-Engine 3 20000\n";
const std::string kEscape = "key-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";

TEST_F(SetupJourney, ClearingTheEngineCursorAndDraggingTheSpeedLandInTheIniFile) {
  // "Cursor from Engine" is the page's fourth row; the thumb of "Mouse
  // X-Speed" (100 of 1 .. 1000) is dragged to the right and let go.
  KernelProcess kernel(tree, {"Setup"},
                       Environment(kOpenGuiPage +
                                   "click-at Drex-Engine 144 302\nwait-frames Drex-Engine 2 20000\n"
                                   "mouse-down Drex-Engine 256 266\nwait-frames Drex-Engine 2 20000\n"
                                   "mouse-move Drex-Engine 300 266\nwait-frames Drex-Engine 2 20000\n"
                                   "mouse-move Drex-Engine 330 266\nwait-frames Drex-Engine 2 20000\n"
                                   "mouse-up Drex-Engine 330 266\nwait-frames Drex-Engine 2 20000\n"
                                   "snapshot Drex-Engine " +
                                   tree.Path("page.png") + "\n" + kEscape));
  ASSERT_EQ(kernel.WaitExit(60000), 0) << kernel.Output() << Log();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();
  const std::string ini = tree.Read("System/Config/KVWindows.ini");
  EXPECT_NE(ini.find("FromEngine = \"No\""), std::string::npos) << ini;
  const size_t speed = ini.find("XSpeed = \"");
  ASSERT_NE(speed, std::string::npos) << ini;
  const std::string number = ini.substr(speed + 10, ini.find('"', speed + 10) - speed - 10);
  ASSERT_EQ(number.size() > 4 ? number.substr(number.size() - 4) : "", ".000") << ini;
  const int value = std::stoi(number);
  EXPECT_GT(value, 100);
  EXPECT_EQ((value - 1) % 50, 0) << value;  // on the step grid from the minimum
  EXPECT_TRUE(tree.Exists("page.png"));
}

// The cursor parked in the bottom-right corner, outside the compared part
// (its frames are animated), and the picture of the engine's window.
std::string Snapshot(const std::string& path) {
  return "mouse-move Drex-Engine 790 590\nwait-frames Drex-Engine 3 20000\nsnapshot Drex-Engine " + path + "\n";
}

// Each step pictured and compared, pixel for pixel without the cursor's
// corner, with a reviewed reference in golden/ (NVX_UPDATE_GOLDEN=1 writes
// them again): graphic.png the "Graphic" group with the engine's page,
// kvwindows.png the page of KV Windows, changed.png the same with "Cursor
// from Engine" cleared and "Mouse X-Speed" at 351.
TEST_F(SetupJourney, EachStepLooksAsReviewed) {
  const std::string script =
      "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n"
      "click-at Drex-Engine 65 52\nwait-frames Drex-Engine 3 20000\n" +
      Snapshot(tree.Path("graphic.png")) + "click-at Drex-Engine 172 52\nwait-frames Drex-Engine 3 20000\n" +
      Snapshot(tree.Path("kvwindows.png")) +
      "click-at Drex-Engine 144 302\nwait-frames Drex-Engine 2 20000\n"
      "mouse-down Drex-Engine 256 266\nwait-frames Drex-Engine 2 20000\n"
      "mouse-move Drex-Engine 330 266\nwait-frames Drex-Engine 2 20000\n"
      "mouse-up Drex-Engine 330 266\nwait-frames Drex-Engine 2 20000\n" +
      Snapshot(tree.Path("changed.png")) + kEscape;
  KernelProcess kernel(tree, {"Setup"}, Environment(script));
  ASSERT_EQ(kernel.WaitExit(60000), 0) << kernel.Output() << Log();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();
  for (const std::string name : {"graphic", "kvwindows", "changed"}) {
    SCOPED_TRACE(name);
    platform::Bitmap picture;
    std::string error;
    ASSERT_TRUE(platform::LoadPngFile(tree.Path(name + ".png"), picture, &error)) << error;
    ASSERT_EQ(picture.width, 800);
    EXPECT_TRUE(devices::testing::MatchesGolden(devices::testing::Crop(picture, 0, 0, 760, 560), SETUP_GOLDEN_DIR,
                                                name + ".png"));
  }
}

TEST_F(SetupJourney, ShutdownWhileTheSetupIsOpenEndsEverythingWithZero) {
  KernelProcess kernel(tree, {"Setup"},
                       Environment(kOpenGuiPage + "click-at Drex-Engine 144 302\nwait-frames Drex-Engine 2 20000\n"));
  ASSERT_TRUE(kernel.WaitForOutput("Program started: Setup", 20000)) << kernel.Output();
  ASSERT_TRUE(tree.WaitForText("log.txt", "script finished", 30000)) << Log();
  // A second setup while this one is open is refused.
  kernel.Send("RUN Setup");
  EXPECT_TRUE(kernel.WaitForOutput("The program 'Setup' is already running!", 20000)) << kernel.Output();
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(30000), 0) << kernel.Output() << Log();
  EXPECT_NE(tree.Read("System/Config/KVWindows.ini").find("FromEngine = \"No\""), std::string::npos);
}

}  // namespace
}  // namespace nvx::setup::test
