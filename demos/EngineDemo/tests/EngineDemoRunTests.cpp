// The engine demo in the real kernel on a copy of the installation tree,
// headless, driven by an automation script: the engine window appears, the
// mouse moved into it moves the engine's cursor there, and ESC ends the
// demo and with it the kernel (started with the program's name), with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/canvas/Png.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace {

namespace fsys = std::filesystem;
using nvx::test::KernelProcess;
using nvx::test::TestTree;

class EngineDemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  }
  std::string Run(const std::string& script, int& code) {
    std::ofstream(tree.Path("script.txt")) << script;
    KernelProcess kernel(
        tree, {"EngineDemo"},
        {"NVX_AUTOMATION=" + tree.Path("script.txt"), "NVX_AUTOMATION_LOG=" + tree.Path("log.txt"), "NVX_AUDIO=none"});
    code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    output = kernel.Output();
    std::ifstream log(tree.Path("log.txt"));
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

  TestTree tree;
  std::string output;
};

TEST_F(EngineDemoRun, TheCursorFollowsTheMouseAndEscEndsTheDemo) {
  int code = -1;
  // The engine shows at most two frames of its own before the demo draws
  // (on creation and at its start), so after four the demo runs and holds
  // the mouse. Three frames after the move: one may have been drawn before
  // the move arrived, the next takes it, the third is shown after it.
  const std::string log = Run(
      "wait-window Drex-Engine 20000\n"
      "wait-frames Drex-Engine 4 20000\n"
      "mouse-move Drex-Engine 300 200\n"
      "wait-frames Drex-Engine 3 20000\n"
      "snapshot Drex-Engine " +
          tree.Path("demo.png") +
          "\n"
          "key-down Drex-Engine ESC\n"
          "key-up Drex-Engine ESC\n",
      code);
  EXPECT_EQ(code, 0) << output << log;
  EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  EXPECT_NE(output.find("EngineDemo: Ended with the mouse at 300, 200."), std::string::npos) << output;
  EXPECT_EQ(output.find("Drex-Engine:"), std::string::npos) << output;
  nvx::platform::Bitmap shot;
  ASSERT_TRUE(nvx::platform::LoadPngFile(tree.Path("demo.png"), shot));
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  // The arrow's tip is its dark outline at the hot spot; just inside it is its light body.
  EXPECT_EQ(shot.GetPixel(300, 200), 0x0B1322u);
  EXPECT_EQ(shot.GetPixel(301, 202), 0xF2F5FAu);
  EXPECT_NE(shot.GetPixel(10, 10), 0u);  // the background picture, not a black screen
}

TEST_F(EngineDemoRun, TheDemoEndsWhenTheSystemStops) {
  std::ofstream(tree.Path("script.txt")) << "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 4 20000\n";
  KernelProcess kernel(
      tree, {"EngineDemo"},
      {"NVX_AUTOMATION=" + tree.Path("script.txt"), "NVX_AUTOMATION_LOG=" + tree.Path("log.txt"), "NVX_AUDIO=none"});
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> NVX program handler started!", 20000)) << kernel.Output();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string log;
  while (log.find("script finished") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::ifstream file(tree.Path("log.txt"));
    log.assign(std::istreambuf_iterator<char>(file), {});
    std::this_thread::yield();
  }
  ASSERT_NE(log.find("script finished"), std::string::npos) << log;
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(30000), 0);
  kernel.JoinReaders();
  EXPECT_NE(kernel.Output().find("EngineDemo: Ended with the mouse at"), std::string::npos) << kernel.Output();
}

}  // namespace
