/*
 * Loads a small real module, looks up its symbols and unloads it, then feeds the loader paths and
 * files it must refuse. The damaged files are made in memory from the real module's bytes, written
 * to a scratch folder and given both to IsCompleteModuleFile and to OpenModule, which must agree
 * on the outcome and on the text.
 */
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "platform/Os.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

TEST(OsModule, LoadLookUpAndUnload) {
  void* module = OpenModule(OS_TEST_MODULE);
  ASSERT_NE(module, nullptr) << LastModuleError();
  auto seven = reinterpret_cast<int (*)()>(ModuleSymbol(module, "Seven"));
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven(), 7);
  // A symbol the module lacks gives null and a text, while the module stays open and can still be
  // closed.
  EXPECT_EQ(ModuleSymbol(module, "Eight"), nullptr);
  EXPECT_STRNE(LastModuleError(), "");
  EXPECT_TRUE(CloseModule(module));
}

TEST(OsModule, FailuresLeaveAText) {
  test::ScratchFolder scratch;
  scratch.Write("text.so", "not an object");
  EXPECT_EQ(OpenModule((scratch.File("text.so")).c_str()), nullptr);
  EXPECT_STRNE(LastModuleError(), "");
  EXPECT_EQ(OpenModule((scratch.File("missing.so")).c_str()), nullptr);
  // Null must fail here, although dlopen itself would answer a null name with a handle for the
  // main program.
  EXPECT_EQ(OpenModule(nullptr), nullptr);
  // A bare name is looked for here, not in the system's library folders.
  EXPECT_EQ(OpenModule("libc.so.6"), nullptr);
  EXPECT_EQ(ModuleSymbol(nullptr, "Seven"), nullptr);
  EXPECT_FALSE(CloseModule(nullptr));
}

// A file that cannot be opened gives an empty string, which the size check in the caller then
// catches.
std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Damaged copies of a real module are refused before the system's loader
// maps them (a file cut short would end the process with a bus error there).
TEST(OsModule, DamagedModuleFilesAreRefusedWithAReason) {
  const std::string whole = ReadAll(OS_TEST_MODULE);
  // The cut at 3000 bytes must really shorten the file.
  ASSERT_GT(whole.size(), 4000u);
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* reason;  // part of the reason; null: accepted
  };
  // Each damage gets its own copy of the bytes. In an ELF header bytes 16 and 17 hold the file
  // type and bytes 18 and 19 the machine, low byte first here, so those cases change two bytes and
  // leave the length alone. The 64 bytes of "header only" are exactly a 64-bit ELF header, so that
  // case gets past the header check and fails at the program headers.
  const std::vector<Case> cases = {
      {"whole", [](std::string b) { return b; }, nullptr},
      {"empty", [](std::string) { return std::string(); }, "not a module: no ELF header"},
      {"cut in the header", [](std::string b) { return b.substr(0, 10); },
       "cut short: the file has 10 bytes, an ELF header needs"},
      {"header only", [](std::string b) { return b.substr(0, 64); },
       "cut short: the file has 64 bytes, its program headers"},
      {"cut at 3000", [](std::string b) { return b.substr(0, 3000); },
       "cut short: the file has 3000 bytes, a loadable segment"},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }, "a loadable segment ends at byte"},
      {"text", [](std::string) { return std::string("not an object at all, but long enough to hold an ELF header!!"); },
       "not a module: no ELF header"},
      {"other class", [](std::string b) { return b[EI_CLASS] = ELFCLASS32, b; }, "an ELF file of another machine"},
      {"other machine", [](std::string b) { return b[18] = char(EM_S390 & 0xff), b[19] = 0, b; }, "another machine"},
      {"executable", [](std::string b) { return b[16] = ET_EXEC, b[17] = 0, b; }, "no shared object"},
  };
  test::ScratchFolder scratch;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    scratch.Write("m.so", test.damage(whole));
    char reason[256] = "";
    bool complete = IsCompleteModuleFile((scratch.File("m.so")).c_str(), reason, sizeof reason);
    void* module = OpenModule((scratch.File("m.so")).c_str());
    if (!test.reason) {
      EXPECT_TRUE(complete) << reason;
      ASSERT_NE(module, nullptr) << LastModuleError();
      EXPECT_TRUE(CloseModule(module));
      continue;
    }
    EXPECT_FALSE(complete);
    // Only a part is compared, since the full text can hold sizes and offsets that depend on how
    // the module was built.
    EXPECT_NE(std::string(reason).find(test.reason), std::string::npos) << reason;
    EXPECT_EQ(module, nullptr);
    // OpenModule has to pass on the very reason the check gave, not a text from the system's
    // loader.
    EXPECT_STREQ(LastModuleError(), reason);
  }
  char reason[256] = "";
  // A folder exists but is refused for its kind, while the missing file below reports the system's
  // error.
  EXPECT_FALSE(IsCompleteModuleFile(scratch.Path().c_str(), reason, sizeof reason));
  EXPECT_STREQ(reason, "not a module: not a regular file");
  EXPECT_FALSE(IsCompleteModuleFile((scratch.File("missing.so")).c_str(), reason, sizeof reason));
  EXPECT_STREQ(reason, "cannot be read: No such file or directory");
}

TEST(OsModule, Constants) {
  EXPECT_STREQ(kModuleSuffix, ".so");
  EXPECT_EQ(kPathSeparator, '/');
}

}  // namespace
}  // namespace nvx::platform
