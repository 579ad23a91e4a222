#pragma once
// The real nvx started with a tool's program entry on a copy of the tree and
// driven by an automation script: its exit code, its output and the script's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ContentFixtures.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace nvx::test {

class ToolWindowRun {
 public:
  explicit ToolWindowRun(const ScratchFolder& dir) : dir_(dir) {}

  int Run(const std::string& entry, const std::string& script) {
    WriteBytes(dir_.File("script.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    nvx::test::KernelProcess kernel(
        tree, {entry}, {"NVX_AUTOMATION=" + dir_.File("script.txt"), "NVX_AUTOMATION_LOG=" + dir_.File("log.txt")});
    int code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    output = kernel.Output();
    auto bytes = ReadBytes(dir_.File("log.txt"));
    log.assign(bytes.begin(), bytes.end());
    return code;
  }
  // The pieces in this order in the log, and no step failed.
  void ExpectLogged(const std::vector<std::string>& pieces) const {
    std::string missing;
    EXPECT_TRUE(nvx::test::InOrder(log, pieces, &missing)) << missing << "\n" << log;
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  }
  void ExpectPrinted(const std::vector<std::string>& pieces) const {
    std::string missing;
    EXPECT_TRUE(nvx::test::InOrder(output, pieces, &missing)) << missing << "\n" << output;
  }

  nvx::test::TestTree tree;
  std::string output, log;

 private:
  const ScratchFolder& dir_;
};

}  // namespace nvx::test
