#pragma once
// The real nvx started with a tool's program entry on a copy of the tree and
// driven by an automation script: its exit code, its output and the script's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ContentFixtures.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"
#include "testing/TextFitLog.h"

namespace nvx::test {

class ToolWindowRun {
 public:
  // With a title, every run checks that each window it showed had room for
  // its captions, the tool's window of that title among them.
  explicit ToolWindowRun(const ScratchFolder& dir, std::string title = "") : dir_(dir), title_(std::move(title)) {}

  int Run(const std::string& entry, const std::string& script) {
    WriteBytes(dir_.File("script.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    nvx::test::KernelProcess kernel(
        tree, {entry},
        {"NVX_AUTOMATION=" + dir_.File("script.txt"), "NVX_AUTOMATION_LOG=" + dir_.File("log.txt"),
         TextFitEnvironment(dir_.File("fit.txt"))});
    int code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    output = kernel.Output();
    auto bytes = ReadBytes(dir_.File("log.txt"));
    log.assign(bytes.begin(), bytes.end());
    if (!title_.empty()) ExpectTextsFit(title_);
    return code;
  }
  // Every window the run showed had room for its captions, the tool's own among them.
  void ExpectTextsFit(const std::string& mainTitle) const {
    nvx::test::ExpectTextsFit(dir_.File("fit.txt"), mainTitle);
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
  std::string title_;
};

}  // namespace nvx::test
