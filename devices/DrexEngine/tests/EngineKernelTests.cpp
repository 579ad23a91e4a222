// The engine device in the real kernel on a copy of the installation tree.
#include <gtest/gtest.h>

#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace {

using nvx::test::KernelProcess;
using nvx::test::TestTree;

size_t Count(const std::string& text, const std::string& line) {
  size_t seen = 0;
  for (size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) ++seen;
  return seen;
}

// The device manager loads the engine to check it and again to start it:
// each bad value is reported once, with the text as written when it is no
// number, and the engine runs with the defaults.
TEST(EngineInTheKernel, BadSettingsAreReportedOnce) {
  TestTree tree;
  tree.Write("System/Config/DrexEngine.ini",
             "[Screen]\r\nWidth = \"abc\"\r\nHeight = \"0\"\r\n\r\n[Frame]\r\nRate = \"5000\"\r\n");
  KernelProcess kernel(tree, {}, {"NVX_AUDIO=none"});
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> NVX program handler started!\n", 30000)) << kernel.Output();
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(30000), 0);
  kernel.JoinReaders();
  const std::string output = kernel.Output();
  for (const char* line : {"Drex-Engine: [Screen] Width 'abc' is not a number, using 800!\n",
                           "Drex-Engine: [Screen] Height 0 is outside 64..4096, using 600!\n",
                           "Drex-Engine: [Frame] Rate 5000 is outside 0..1000, using 60!\n"})
    EXPECT_EQ(Count(output, line), 1u) << line << output;
  EXPECT_EQ(Count(output, "Drex-Engine: ["), 3u) << output;
}

}  // namespace
