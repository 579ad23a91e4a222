// Programs that take turns on one GUI and one engine window, in the real
// kernel, headless: started one after another from the console, nothing a
// program made outlives it (a message box left open is gone, its listener
// never called again); the program that follows starts from a clean GUI;
// while one program has the screen a second one is refused with a line
// naming the first; the engine window's close box ends the program that
// draws and leaves a black screen, and the kernel stays up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/GoldenFrame.h"
#include "platform/canvas/Png.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace {

namespace fsys = std::filesystem;
using nvx::test::KernelProcess;
using nvx::test::TestTree;

constexpr const char* kDemoShown = "GuiDemo: Desktop front to back:";
constexpr const char* kEsc = "key-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";
// The demo's "Yes / No box" button, and where the box's "Yes" lies.
constexpr const char* kOpenBox = "click-at Drex-Engine 685 435\n";
constexpr const char* kBoxYes = "click-at Drex-Engine 351 328\n";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The cursor parked in the corner left out of the comparison, then the picture.
std::string Snapshot(const std::string& path) {
  return "mouse-move Drex-Engine 790 590\nwait-frames Drex-Engine 3 20000\nsnapshot Drex-Engine " + path + "\n";
}

class ProgramTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  }
  std::vector<std::string> Environment(const std::string& script) const {
    std::ofstream(tree.Path("script.txt")) << script;
    return {"NVX_DISPLAY=headless", "NVX_AUDIO=none", "NVX_AUTOMATION=" + tree.Path("script.txt"),
            "NVX_AUTOMATION_LOG=" + tree.Path("log.txt")};
  }
  std::string Log() const { return tree.Exists("log.txt") ? tree.Read("log.txt") : ""; }
  bool StepDone(int line) const { return tree.WaitForText("log.txt", "step " + std::to_string(line) + ":", 30000); }

  // Until the program is no longer in the kernel's process list.
  static bool WaitUnlisted(KernelProcess& kernel, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      const size_t from = kernel.Output().size();
      kernel.Send("kernel.plist");
      if (!kernel.WaitForOutput("<kernel> End of process list.", 10000, from)) return false;
      const std::string list = kernel.Output().substr(from);
      if (list.find(name + " (") == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static nvx::platform::Bitmap Picture(const std::string& path) {
    nvx::platform::Bitmap picture;
    std::string error;
    EXPECT_TRUE(nvx::platform::LoadPngFile(path, picture, &error)) << error;
    return picture;
  }

  TestTree tree;
};

// The script's lines, numbered from 1, so that the test can wait for one.
struct Script {
  std::string text;
  int lines = 0;
  int Add(const std::string& steps) {
    text += steps;
    for (char c : steps) lines += c == '\n';
    return lines;
  }
};

TEST_F(ProgramTurns, NothingOfAProgramOutlivesItAndTheNextStartsClean) {
  // Every program is started by the test; the script waits for its frames.
  Script s;
  s.Add("wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n");
  // ESC with the box open answers the box; the demo stays.
  s.Add(std::string(kOpenBox) + "wait-frames Drex-Engine 3 20000\n" + kEsc + "wait-frames Drex-Engine 3 20000\n");
  // The box again, and the engine window's close box ends the demo with it open.
  const int demoClosed = s.Add(std::string(kOpenBox) + "wait-frames Drex-Engine 3 20000\nclose Drex-Engine\n");
  // Setup: where the box's "Yes" was, then the "Graphic" group.
  s.Add("wait-frames Drex-Engine 8 20000\n" + Snapshot(tree.Path("setup.png")) + kBoxYes +
        "wait-frames Drex-Engine 3 20000\nclick-at Drex-Engine 65 52\nwait-frames Drex-Engine 3 20000\n" +
        Snapshot(tree.Path("graphic.png")));
  const int setupEnded = s.Add(kEsc);

  KernelProcess kernel(tree, {}, Environment(s.text));
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> NVX program handler started!", 20000)) << kernel.Output();
  kernel.Send("RUN GuiDemo");
  ASSERT_TRUE(StepDone(demoClosed)) << kernel.Output() << Log();
  ASSERT_TRUE(WaitUnlisted(kernel, "GuiDemo")) << kernel.Output();
  kernel.Send("RUN Setup");
  ASSERT_TRUE(StepDone(setupEnded)) << kernel.Output() << Log();
  ASSERT_TRUE(WaitUnlisted(kernel, "Setup")) << kernel.Output();
  const size_t secondDemo = kernel.Output().size();
  kernel.Send("RUN GuiDemo");
  ASSERT_TRUE(kernel.WaitForOutput(kDemoShown, 20000, secondDemo)) << kernel.Output();
  kernel.Send("shutdown");
  ASSERT_EQ(kernel.WaitExit(30000), 0) << kernel.Output() << Log();
  kernel.JoinReaders();
  const std::string output = kernel.Output();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();

  EXPECT_EQ(Count(output, "Message box \"QUESTION\" shown."), 2u) << output;
  EXPECT_EQ(Count(output, "Message box \"QUESTION\" answered"), 1u) << "only the ESC answered a box\n" << output;
  EXPECT_NE(output.find("Message box \"QUESTION\" answered No."), std::string::npos) << output;
  EXPECT_EQ(output.find("answered Yes"), std::string::npos) << output;
  EXPECT_EQ(output.find("KVWindows: ", output.find("program handler started")), std::string::npos) << output;
  // The close box asked the first demo to end; the system's stop ended the second.
  EXPECT_EQ(Count(output, "GuiDemo: Ended because it was asked to."), 1u) << output;
  EXPECT_LT(output.find("GuiDemo: Ended because it was asked to."), output.find("Program started: Setup")) << output;
  EXPECT_EQ(Count(output, "GuiDemo: Ended because the system stops."), 1u) << output;

  // Setup started as in a fresh kernel, and its group button changed the page.
  namespace golden = nvx::devices::testing;
  const nvx::platform::Bitmap graphic = golden::Crop(Picture(tree.Path("graphic.png")), 0, 0, 760, 560);
  EXPECT_TRUE(golden::MatchesGolden(graphic, SETUP_GOLDEN_DIR, "graphic.png"));

  TestTree fresh;
  fsys::copy(fsys::path(std::getenv("NVX_ROOT") ? std::getenv("NVX_ROOT") : "root") / "Data", fresh.Path("Data"),
             fsys::copy_options::recursive);
  std::ofstream(fresh.Path("script.txt"))
      << "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n" + Snapshot(fresh.Path("setup.png")) + kEsc;
  KernelProcess alone(fresh, {"Setup"},
                      {"NVX_DISPLAY=headless", "NVX_AUDIO=none", "NVX_AUTOMATION=" + fresh.Path("script.txt"),
                       "NVX_AUTOMATION_LOG=" + fresh.Path("log.txt")});
  ASSERT_EQ(alone.WaitExit(60000), 0) << alone.Output();
  const nvx::platform::Bitmap first = golden::Crop(Picture(tree.Path("setup.png")), 0, 0, 760, 560);
  const nvx::platform::Bitmap expected = golden::Crop(Picture(fresh.Path("setup.png")), 0, 0, 760, 560);
  EXPECT_TRUE(first.pixels == expected.pixels) << "Setup's first frame differs from a fresh kernel's";
}

// A GUI program unloaded by force: the GUI destroys what it made (its combo
// with the list the combo still holds) without touching freed memory, the
// left-over thread notices that it is served nothing and ends without a
// word, and the program is not started again into the module that thread
// still runs in.
TEST_F(ProgramTurns, AKickedGuiProgramLeavesQuietlyAndIsNotStartedTwiceIntoItsModule) {
  KernelProcess kernel(tree, {}, Environment("wait-window Drex-Engine 20000\n"));
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> NVX program handler started!", 20000)) << kernel.Output();
  kernel.Send("RUN GuiDemo");
  ASSERT_TRUE(kernel.WaitForOutput(kDemoShown, 20000)) << kernel.Output();
  const size_t kicked = kernel.Output().size();
  kernel.Send("KICK GuiDemo");
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> Forcefully unloading program GuiDemo", 20000, kicked)) << kernel.Output();
  kernel.Send("RUN GuiDemo");
  // Either the left-over thread still runs (refused), or it has ended and
  // the program starts afresh.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    const std::string after = kernel.Output().substr(kicked);
    answered = after.find("<kernel> The program 'GuiDemo' was unloaded by force") != std::string::npos ||
               after.find("<kernel> Program started: GuiDemo", 0) != std::string::npos;
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(answered) << kernel.Output();
  // The kicked thread has ended once its module can be loaded again.
  const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (kernel.Output().find("<kernel> Program started: GuiDemo", kicked) == std::string::npos &&
         std::chrono::steady_clock::now() < again) {
    const size_t from = kernel.Output().size();
    kernel.Send("RUN GuiDemo");
    kernel.WaitForOutput("GuiDemo", 10000, from);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const size_t restarted = kernel.Output().find("<kernel> Program started: GuiDemo", kicked);
  ASSERT_NE(restarted, std::string::npos) << kernel.Output();
  ASSERT_TRUE(kernel.WaitForOutput(kDemoShown, 20000, restarted)) << kernel.Output();
  kernel.Send("shutdown");
  ASSERT_EQ(kernel.WaitExit(30000), 0) << kernel.Output() << Log();
  kernel.JoinReaders();
  const std::string output = kernel.Output();
  const std::string afterKick = output.substr(kicked, restarted - kicked);
  for (const char* wrong : {"GuiDemo: Desktop front to back:.", "GuiDemo: Outer front to back:.",
                            "GuiDemo: Picture at 0, 0.", "GuiDemo: Ended"})
    EXPECT_EQ(afterKick.find(wrong), std::string::npos) << wrong << "\n" << output;
  EXPECT_EQ(Count(output, "GuiDemo: Ended because the system stops."), 1u) << output;
  EXPECT_EQ(output.find("ERROR: AddressSanitizer"), std::string::npos) << output;
}

TEST_F(ProgramTurns, WhileOneProgramHasTheScreenASecondIsRefusedAndFramesNeverAlternate) {
  Script s;
  const int demoShown = s.Add("wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n" +
                              Snapshot(tree.Path("before.png")));
  const int after = s.Add("wait-frames Drex-Engine 30 20000\n" + Snapshot(tree.Path("after.png")));
  KernelProcess kernel(tree, {"GuiDemo"}, Environment(s.text));
  ASSERT_TRUE(StepDone(demoShown)) << kernel.Output() << Log();
  kernel.Send("RUN EngineDemo");
  ASSERT_TRUE(kernel.WaitForOutput("EngineDemo: Can't use the running Drex-Engine!", 20000)) << kernel.Output();
  ASSERT_TRUE(StepDone(after)) << kernel.Output() << Log();
  kernel.Send("shutdown");
  ASSERT_EQ(kernel.WaitExit(30000), 0) << kernel.Output() << Log();
  kernel.JoinReaders();
  const std::string output = kernel.Output();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();
  EXPECT_NE(output.find("<kernel> The program 'EngineDemo' can't use the screen: 'GuiDemo' has it until it ends!\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(Count(output, "can't use the screen"), 1u) << output;
  EXPECT_EQ(output.find("EngineDemo: Ended"), std::string::npos) << output;
  EXPECT_NE(output.find("GuiDemo: Ended because the system stops."), std::string::npos) << output;
  namespace golden = nvx::devices::testing;
  EXPECT_TRUE(golden::Crop(Picture(tree.Path("before.png")), 0, 0, 760, 560).pixels ==
              golden::Crop(Picture(tree.Path("after.png")), 0, 0, 760, 560).pixels)
      << "the engine demo drew on the demo's screen";
}

}  // namespace
