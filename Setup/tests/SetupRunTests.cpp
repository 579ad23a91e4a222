// The "Setup" program in the real kernel, on a copy of the installation
// tree: started with the program's name, it ends with the kernel.
#include <gtest/gtest.h>

#include "KernelProcess.h"
#include "TestTree.h"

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

TEST(SetupRun, ShutdownWhileTheSetupRunsEndsEverythingWithZero) {
  TestTree tree;
  KernelProcess kernel(tree, {"Setup"}, kHeadless);
  ASSERT_TRUE(kernel.WaitForOutput("Program started: Setup", 20000)) << kernel.Output();
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(20000), 0) << kernel.Output();
  kernel.JoinReaders();
  EXPECT_EQ(kernel.Output().find("already"), std::string::npos) << kernel.Output();
  EXPECT_TRUE(tree.Exists("System/Config/Setup.ini"));
  EXPECT_TRUE(tree.Exists("System/Config/KVWindows.ini"));
}

}  // namespace
}  // namespace nvx::setup::test
