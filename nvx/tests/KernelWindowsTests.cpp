// The kernel with its windows in this process, on a thread of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "TestTree.h"
#include "nvx/console/ConsoleWindow.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/Kernel.h"
#include "nvx/pipe/KernelPipe.h"
#include "nvx/programs/ProgramHandlerWindow.h"
#include "nvx/programs/ProgramListScroll.h"
#include "platform/automation/Automation.h"
#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowSystem.h"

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
  for (const char* line : {"WindowPosX = \"33\"", "WindowPosY = \"44\"", "WindowWidth = \"520\"", "WindowHeight = \"410\""})
    EXPECT_NE(nvxIni.find(line), std::string::npos) << line << "\n" << nvxIni;
  std::string programsIni = tree.Read("System/Config/Programs.ini");
  for (const char* line : {"WindowPosX = \"55\"", "WindowPosY = \"66\"", "WindowWidth = \"310\"", "WindowHeight = \"320\""})
    EXPECT_NE(programsIni.find(line), std::string::npos) << line << "\n" << programsIni;
}

}  // namespace
}  // namespace nvx::test
