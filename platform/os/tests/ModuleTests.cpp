#include <gtest/gtest.h>

#include <string>

#include "platform/Module.h"
#include "platform/Os.h"
#include "platform/os/tests/ScratchFolder.h"

namespace nvx::platform {
namespace {

TEST(OsModule, LoadLookUpAndUnload) {
  void* module = OpenModule(OS_TEST_MODULE);
  ASSERT_NE(module, nullptr) << LastModuleError();
  auto seven = reinterpret_cast<int (*)()>(ModuleSymbol(module, "Seven"));
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven(), 7);
  EXPECT_EQ(ModuleSymbol(module, "Eight"), nullptr);
  EXPECT_STRNE(LastModuleError(), "");
  EXPECT_TRUE(CloseModule(module));
}

TEST(OsModule, FailuresLeaveAText) {
  test::ScratchFolder scratch;
  scratch.Write("text.so", "not an object");
  EXPECT_EQ(OpenModule((scratch / "text.so").c_str()), nullptr);
  EXPECT_STRNE(LastModuleError(), "");
  EXPECT_EQ(OpenModule((scratch / "missing.so").c_str()), nullptr);
  EXPECT_EQ(OpenModule(nullptr), nullptr);
  // A bare name is looked for here, not in the system's library folders.
  EXPECT_EQ(OpenModule("libc.so.6"), nullptr);
  EXPECT_EQ(ModuleSymbol(nullptr, "Seven"), nullptr);
  EXPECT_FALSE(CloseModule(nullptr));
}

TEST(OsModule, Constants) {
  EXPECT_STREQ(kModuleSuffix, ".so");
  EXPECT_EQ(kPathSeparator, '/');
}

}  // namespace
}  // namespace nvx::platform
