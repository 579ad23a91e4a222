// nvx-module as a module author runs it: check on every module the build
// installs reports the role of its folder; files that are no module are
// refused with the reason and exit 1; new writes a skeleton once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using nvx::test::ScratchFolder;

// What one run of the tool left behind: its exit code, or -1 when it gave none, and both output
// streams in one string.
struct Result {
  int code;
  std::string output;
};

// Runs the tool through the shell, so arguments must already be quoted where they need it. "2>&1"
// joins stderr to the pipe, which lets a test search reports and error lines alike.
Result Tool(const std::string& arguments) {
  Result result{-1, ""};
  std::FILE* pipe = ::popen((std::string(NVX_MODULE_TOOL) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Reads until the pipe ends, before pclose waits for the tool; a tool with much to say would
  // otherwise block on a full pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A tool ended by a signal has no exit code. It gets -1, which matches none of the codes 0, 1
  // and 2 expected here, so a crash cannot pass for a refusal.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Keeps spaces and shell characters in a path literal; the path itself must hold no single quote.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The installed system to test against: NVX_ROOT, or the folder "root" below the working directory
// when it is unset.
std::string Root() {
  const char* root = std::getenv("NVX_ROOT");
  return root ? root : "root";
}

// Walks the module folders of the installed system, so a newly installed module is covered without
// a change here. A missing folder makes directory_iterator throw, which fails the test.
TEST(ModuleCheck, EveryInstalledModuleIsReportedInTheRoleOfItsFolder) {
  const struct {
    const char* folder;
    const char* role;
  } kFolders[] = {{"Programs", "program"}, {"System/Devices", "device"}, {"System/Archivers", "archiver"}};
  int checked = 0;
  for (const auto& folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(fs::path(Root()) / folder.folder)) {
      if (entry.path().extension() != ".so") continue;
      const Result result = Tool("check " + Quoted(entry.path().string()));
      EXPECT_EQ(result.code, 0) << result.output;
      std::string role = std::string("  role: ") + folder.role + "\n";
      // Setup.so lies among the devices but is reported in a role of its own, so the folder's role
      // is replaced for this one file.
      if (entry.path().stem() == "Setup" && folder.role == std::string("device")) role = "  role: setup component\n";
      EXPECT_NE(result.output.find(role), std::string::npos) << entry.path() << "\n" << result.output;
      EXPECT_NE(result.output.find("name: \""), std::string::npos) << result.output;
      ++checked;
    }
  }
  // Without this the test would pass on folders that hold no module at all. The count is the sum
  // over the three folders, not one per folder.
  EXPECT_GE(checked, 3);
}

TEST(ModuleCheck, DevicesShowLevelAndKindAndArchiversTheirExtensions) {
  const Result gui = Tool("check " + Quoted(Root() + "/System/Devices/KVWindows.so"));
  ASSERT_EQ(gui.code, 0) << gui.output;
  // Both lines are matched as one string, so their order and the line break between them are part
  // of the expectation.
  EXPECT_NE(gui.output.find("  device level: 3\n  device kind: 3 (GUI)\n"), std::string::npos) << gui.output;
  const Result wad = Tool("check " + Quoted(Root() + "/System/Archivers/WadVault.so"));
  ASSERT_EQ(wad.code, 0) << wad.output;
  EXPECT_NE(wad.output.find("  extensions: WAD\n"), std::string::npos) << wad.output;
  const Result program = Tool("check " + Quoted(Root() + "/Programs/Server.so"));
  ASSERT_EQ(program.code, 0) << program.output;
  // check tells about the roles a module does not fill as well: a program lacks the device exports
  // Init and Done, yet the exit code stays 0 because one role is complete.
  EXPECT_NE(program.output.find("role device: missing Init Done"), std::string::npos) << program.output;
  EXPECT_NE(program.output.find("role program: complete"), std::string::npos) << program.output;
}

// Each case spoils the file in a different way, from plain text over a cut module to a whole
// library that lacks the exports, and expects its own reason. All of them share exit code 1 and
// the word "refused".
TEST(ModuleCheck, FilesThatAreNoModuleAreRefusedWithTheReason) {
  ScratchFolder scratch;
  scratch.Write("notes.so", "This is a text file, not a module.\n");
  std::ifstream server(Root() + "/Programs/Server.so", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(server)), {});
  // Guards the cuts below: an unreadable Server.so would give an empty string, and with more than
  // 4096 bytes the half is still longer than the 1000 bytes of the stub.
  ASSERT_GT(bytes.size(), 4096u);
  scratch.Write("Truncated.so", bytes.substr(0, bytes.size() / 2));  // the section headers are gone
  scratch.Write("Stub.so", bytes.substr(0, 1000));                   // and a loadable segment too
  // The file is a std::string because most paths are put together at run time; a const char* into
  // such a temporary would dangle by the time the loop runs.
  const struct {
    std::string file;
    std::string reason;
  } kCases[] = {
      {scratch.File("notes.so"), "ELF"},
      {scratch.File("Truncated.so"), "cut short: the file has"},
      {scratch.File("Stub.so"), "cut short: the file has 1000 bytes"},
      {std::string(NVX_TEST_MODULES) + "/NoExports.so", "missing export DLLInit"},
      {std::string(NVX_TEST_MODULES) + "/NoRole.so", "it has the exports of no role"},
      {scratch.File("missing.so"), "no such file"},
      {scratch.Path(), "a folder, not a module file"},
  };
  for (const auto& c : kCases) {
    const Result result = Tool("check " + Quoted(c.file));
    EXPECT_EQ(result.code, 1) << c.file << "\n" << result.output;
    EXPECT_NE(result.output.find(": refused: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.file << "\n" << result.output;
  }
}

// The first run must succeed, since the later refusal of the same name depends on the folder it
// leaves.
TEST(ModuleNew, WritesASkeletonOnceAndRefusesBadKindsAndNames) {
  ScratchFolder scratch;
  const Result made = Tool("new device Thermo " + Quoted(scratch.Path()));
  ASSERT_EQ(made.code, 0) << made.output;
  for (const char* file : {"CMakeLists.txt", "Thermo.c", "REGISTER.txt"})
    EXPECT_TRUE(fs::exists(scratch.File(std::string("Thermo/") + file))) << file;
  // The configuration line is expected in the output with backslashes between the folders, unlike
  // the paths of the host system used elsewhere in this test.
  EXPECT_NE(made.output.find("Path = \"System\\Devices\\Thermo.so\""), std::string::npos) << made.output;
  std::ifstream cmake(scratch.File("Thermo/CMakeLists.txt"));
  std::string text((std::istreambuf_iterator<char>(cmake)), {});
  EXPECT_NE(text.find("find_package(NVX REQUIRED)"), std::string::npos) << text;
  EXPECT_NE(text.find("nvx_add_module(Thermo DEVICE Thermo.c)"), std::string::npos) << text;

  // The same command again meets the folder Thermo and must refuse it.
  const Result again = Tool("new device Thermo " + Quoted(scratch.Path()));
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.output.find("already exists"), std::string::npos) << again.output;
  EXPECT_EQ(Tool("new widget Thermo2 " + Quoted(scratch.Path())).code, 1);
  // The single quotes are for the shell: the tool receives "bad name" as one argument, so the name
  // is refused and not the argument count.
  EXPECT_EQ(Tool("new program 'bad name' " + Quoted(scratch.Path())).code, 1);
  // The refused kind "widget" must not leave a folder behind.
  EXPECT_FALSE(fs::exists(scratch.File("Thermo2")));
}

// Help wins over the command in front of it and ends with 0, while no arguments at all print the
// same usage as a mistake, with 2.
TEST(ModuleTool, HelpOnEveryCommand) {
  for (const char* arguments : {"--help", "check --help", "new --help"}) {
    const Result result = Tool(arguments);
    EXPECT_EQ(result.code, 0) << arguments;
    EXPECT_NE(result.output.find("nvx-module check"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("nvx-module new program|device|archiver NAME [DIR]"), std::string::npos);
  }
  EXPECT_EQ(Tool("").code, 2);
}

// A known command with missing or extra arguments names what it takes, not an unknown command.
TEST(ModuleTool, AKnownCommandWithWrongArgumentsSaysWhatItTakes) {
  // The check reasons are only the start of the tool's sentence, enough to tell it from the one
  // for new. In "check --root" and "check a.so --root" the option is last and has no DIR to take.
  const struct {
    const char* arguments;
    const char* reason;
  } kCases[] = {
      {"new", "new takes program|device|archiver, NAME and maybe DIR"},
      {"new program", "new takes program|device|archiver, NAME and maybe DIR"},
      {"new program A B C", "new takes program|device|archiver, NAME and maybe DIR"},
      {"check", "check takes one FILE.so"},
      {"check a.so b.so", "check takes one FILE.so"},
      {"check --root", "check takes one FILE.so"},
      {"check a.so --root", "check takes one FILE.so"},
  };
  for (const auto& c : kCases) {
    const Result result = Tool(c.arguments);
    EXPECT_EQ(result.code, 2) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(std::string("nvx-module: ") + c.reason), std::string::npos) << c.arguments << "\n"
                                                                                             << result.output;
    EXPECT_EQ(result.output.find("unknown command"), std::string::npos) << c.arguments << "\n" << result.output;
  }
}

}  // namespace
