// The kernel with its windows in this process, on a thread of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "nvx/console/ConsoleWindow.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/Kernel.h"
#include "nvx/pipe/KernelPipe.h"
#include "nvx/programs/ProgramHandlerWindow.h"
#include "nvx/programs/ProgramListScroll.h"
#include "platform/automation/Automation.h"
#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowSystem.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

using platform::automation::Automation;

TEST(ProgramListScrollTest, StaysWithinTheList) {
  int position = 0;
  for (int i = 0; i < 12; i++) position = ProgramListScroll::Apply(platform::kScrollLineDown, position, 0, 200, 500);
  EXPECT_EQ(position, 300);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollPageUp, 300, 0, 200, 500), 100);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollPageDown, 100, 0, 200, 500), 300);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollThumbTrack, 0, 120, 200, 500), 120);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollLineUp, 10, 0, 200, 500), 0);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollLineDown, 0, 0, 200, 75), 0);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollThumbPosition, 0, 900, 200, 75), 0);
}

TEST(KernelWindowsTest, MovedWindowsAreWrittenBack) {
  TestTree tree;
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  setenv("XDG_RUNTIME_DIR", tree.RuntimeDir().c_str(), 1);
  std::atomic<bool> started{false}, ended{false};
  std::thread kernelThread([&] {
    KernelPipe pipe;
    ASSERT_EQ(pipe.CreateServer(), KernelPipe::CreateResult::Created);
    ConsoleWindow console(kernel::MasterTable());
    ProgramHandlerWindow programs(kernel::MasterTable(), &console);
    Kernel& kernel = Kernel::Instance();
    kernel.SetWindows(&console, &programs);
    kernel.SetPipe(&pipe);
    if (kernel.StartUp(nullptr)) {
      started = true;
      kernel.MainLoop();
    }
    kernel.ShutDown();
    pipe.Close();
    ended = true;
  });
  platform::WindowHandle console = Automation::FindWindow("NVX-Console", 5000);
  platform::WindowHandle programs = Automation::FindWindow("NVX Program Handler", 5000);
  ASSERT_NE(console, platform::kNoWindow);
  ASSERT_NE(programs, platform::kNoWindow);
  for (int i = 0; i < 500 && !started; i++) usleep(10000);
  ASSERT_TRUE(started);
  EXPECT_TRUE(platform::MoveWindow(console, 33, 44, 520, 410, true));
  EXPECT_TRUE(platform::MoveWindow(programs, 55, 66, 310, 320, true));
  kernel::MasterTable()->Shutdown();
  kernelThread.join();
  ASSERT_TRUE(ended);
  std::string nvxIni = tree.Read("NVX.ini");
  for (const char* line :
       {"WindowPosX = \"33\"", "WindowPosY = \"44\"", "WindowWidth = \"520\"", "WindowHeight = \"410\""})
    EXPECT_NE(nvxIni.find(line), std::string::npos) << line << "\n" << nvxIni;
  std::string programsIni = tree.Read("System/Config/Programs.ini");
  for (const char* line :
       {"WindowPosX = \"55\"", "WindowPosY = \"66\"", "WindowWidth = \"310\"", "WindowHeight = \"320\""})
    EXPECT_NE(programsIni.find(line), std::string::npos) << line << "\n" << programsIni;
}

std::vector<std::string> executed;
void KeepCommand(const char* text) { executed.emplace_back(text); }

// The entry takes at most 199 characters as they are typed: what comes after
// them is refused at once (never half a character), so the user sees what
// will run, and an edit near the end is what runs.
TEST(KernelWindowsTest, TheConsoleEntryStopsAtItsLimitWhileTyping) {
  IKernel table{};
  table.ExecuteCommand = KeepCommand;
  ConsoleWindow console(&table);
  ASSERT_TRUE(console.Create());
  executed.clear();
  struct Step {
    std::u32string typed;
    std::string shown;    // the entry afterwards, UTF-8
    std::string command;  // the command run by this step, if any
  };
  const std::string a194 = std::string(194, 'a');
  const std::vector<Step> steps = {
      {std::u32string(210, U'a'), std::string(199, 'a'), ""},
      {U"\b\b\b\b\bxyz", a194 + "xyz", ""},
      {U"\r", "", a194 + "xyz"},
      {std::u32string(199, U'b') + U"\r", "", std::string(199, 'b')},
      {std::u32string(198, U'c') + U"\u00e9", std::string(198, 'c'), ""},  // A two-byte letter does not fit.
      {U"\b\u00e9", std::string(197, 'c') + "\xc3\xa9", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown.size());
    size_t before = executed.size();
    for (char32_t letter : step.typed) platform::SendMessage(console.Entry(), platform::msg::kChar, letter);
    EXPECT_EQ(platform::GetWindowText(console.Entry()), step.shown);
    if (step.command.empty()) {
      EXPECT_EQ(executed.size(), before);
    } else {
      ASSERT_EQ(executed.size(), before + 1);
      EXPECT_EQ(executed.back(), step.command);
    }
  }
  console.Destroy();
}

}  // namespace
}  // namespace nvx::test
