// nvx-look as a person runs it: an option it does not know is refused and
// leaves no folder behind, ROOT is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "testing/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// code is the tool's exit code, or -1 when it could not be started or did not exit by itself.
struct Result {
  int code;
  std::string output;
};

// Runs through the shell inside folder, with error output merged into output. The arguments are
// not quoted, so the shell splits them at blanks.
Result Tool(const std::string& folder, const std::string& arguments) {
  Result result{-1, ""};
  const std::string command = "cd '" + folder + "' && '" NVX_LOOK_TOOL "' " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Read to the end before pclose, so the tool cannot block on a full pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(LookTool, AnUnknownOptionIsRefusedAndWritesNothing) {
  nvx::test::ScratchFolder scratch;
  for (const char* option : {"--bogus", "-x", "--root"}) {
    const Result result = Tool(scratch.Path(), option);
    EXPECT_EQ(result.code, 2) << option << "\n" << result.output;
    EXPECT_NE(result.output.find(std::string("nvx-look: unknown option '") + option + "'"), std::string::npos)
        << result.output;
  }
  // Checked before the good run below, which fills the same folder.
  EXPECT_TRUE(fs::is_empty(scratch.Path()));

  // A relative root, so it lands in the scratch folder Tool changed into.
  const Result written = Tool(scratch.Path(), "root");
  EXPECT_EQ(written.code, 0) << written.output;
  EXPECT_TRUE(fs::exists(scratch.File("root/Data/Engine/Texture.wad"))) << written.output;
}

}  // namespace
