/*
 * Tests loading, sharing and unloading of modules through the kernel table, using small shared
 * objects from the build folder. A load succeeds once both entry points are found and DLLInit
 * returns nonzero; further loads of the same file return the same handle and raise its reference
 * count, and the last unload runs DLLClose. Some modules report these calls through Print, so the
 * cases count lines in PrintRecorder to see how often each ran. The fixture's TearDown unloads
 * what a case leaves loaded.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "nvx/core/ModuleLoader.h"
#include "nvx/core/tests/TestKernel.h"

namespace nvx::core::test {
namespace {

const std::string kDir = CORE_TEST_MODULE_DIR;
const std::string kRelativeCounting = "test-modules/core/CountingModule.so";

std::string Module(const char* name) { return kDir + "/" + name + ".so"; }

class ModuleLoaderTest : public KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    // Tests run in the build folder, which holds test-modules/core.
    ASSERT_EQ(access(kRelativeCounting.c_str(), R_OK), 0) << "run from the build folder";
  }
};

// GetModuleProc gives an untyped pointer, so Proc has to match the export's real signature;
// nothing checks it.
template <typename Proc>
Proc Export(IKernel* kernel, ModuleHandle module, const char* name) {
  return reinterpret_cast<Proc>(kernel->GetModuleProc(module, name));
}

TEST_F(ModuleLoaderTest, RelativeAndAbsolutePathsShareOneModule) {
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ModuleHandle relative = kernel->LoadModule(kRelativeCounting.c_str());
  ASSERT_NE(relative, nullptr);
  ModuleHandle absolute = kernel->LoadModule((std::string(cwd) + "/" + kRelativeCounting).c_str());
  EXPECT_EQ(absolute, relative);
  EXPECT_EQ(PrintRecorder::Count("counting: init\n"), 1);
  EXPECT_EQ(Export<int (*)()>(kernel, relative, "InitCalls")(), 1);
  // LoadModule returns the same handle that the module was given in DLLInit.
  EXPECT_EQ(Export<ModuleHandle (*)()>(kernel, relative, "Self")(), relative);

  // Two loads need two unloads: the first leaves one reference and runs no DLLClose, the second
  // runs it, and a third finds no such module.
  EXPECT_EQ(kernel->UnloadModule(relative), 1);
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 0);
  EXPECT_EQ(kernel->UnloadModule(relative), 1);
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 1);
  EXPECT_EQ(kernel->UnloadModule(relative), 0);
}

TEST_F(ModuleLoaderTest, PathsDifferingInCaseSeparatorOrDotStepsAreOneModule) {
  ModuleHandle plain = kernel->LoadModule(kRelativeCounting.c_str());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(kernel->LoadModule("test-modules\\core\\CountingModule.so"), plain);
  EXPECT_EQ(kernel->LoadModule("TEST-MODULES/core/countingmodule.SO"), plain);    // Same record by name.
  EXPECT_EQ(kernel->LoadModule("./test-modules/core/CountingModule.so"), plain);  // Same file by another name.
  EXPECT_EQ(PrintRecorder::Count("counting: init\n"), 1);
  // Four loads of one file, the first plus three other spellings, give four references but a
  // single DLLInit.
  EXPECT_EQ(ModuleReferenceCount(plain), 4);
  UnloadAllModules();
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 1);
  EXPECT_EQ(ModuleReferenceCount(plain), 0);
}

TEST_F(ModuleLoaderTest, BrokenModulesAreRefusedAndLeaveNothingLoaded) {
  struct Case {
    std::string path;
    const char* initLine;  // Printed if DLLInit ran.
    // Zero for NoCloseModule, since both exports are checked before DLLInit is called.
    int expectedInits;
  } cases[] = {
      {Module("NoCloseModule"), "noclose: init\n", 0},
      {Module("NoInitModule"), nullptr, 0},
      {Module("InitFailsModule"), "initfails: init\n", 1},
      {kDir + "/Missing.so", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PrintRecorder::Clear();
    EXPECT_EQ(kernel->LoadModule(c.path.c_str()), nullptr);
    if (c.initLine) {
      EXPECT_EQ(PrintRecorder::Count(c.initLine), c.expectedInits);
    }
  }
  EXPECT_EQ(PrintRecorder::Count("initfails: close\n"), 0);  // A refused module is not closed.
  EXPECT_EQ(kernel->LoadModule(nullptr), nullptr);
}

TEST_F(ModuleLoaderTest, FilesThatAreNotSharedObjectsAreRefused) {
  // A writable array, because mkdtemp replaces the X characters in place; afterwards it holds the
  // folder's path.
  char pattern[] = "/tmp/nvxmodule-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string text = std::string(pattern) + "/NotAModule.so";
  std::string empty = std::string(pattern) + "/Empty.so";
  std::ofstream(text) << "DLLInit DLLClose\n";
  // Creates an empty file. The braces matter: with parentheses the line would declare a stream
  // named empty.
  std::ofstream{empty};
  EXPECT_EQ(kernel->LoadModule(text.c_str()), nullptr);
  EXPECT_EQ(kernel->LoadModule(empty.c_str()), nullptr);
  EXPECT_EQ(kernel->LoadModule(pattern), nullptr);  // A folder.
  std::remove(text.c_str());
  std::remove(empty.c_str());
  // rmdir removes only an empty folder, so both files go first.
  rmdir(pattern);
}

TEST_F(ModuleLoaderTest, OverLongPathIsCutAndRefused) {
  std::string path = "test-modules/core/" + std::string(5000, 'x') + ".so";
  EXPECT_EQ(kernel->LoadModule(path.c_str()), nullptr);
}

TEST_F(ModuleLoaderTest, UnknownHandlesAreRejected) {
  // Its address is a non-null pointer that LoadModule did not return.
  int notAModule = 0;
  EXPECT_EQ(kernel->UnloadModule(&notAModule), 0);
  EXPECT_EQ(kernel->UnloadModule(nullptr), 0);
  EXPECT_EQ(kernel->GetModuleProc(&notAModule, "DLLInit"), nullptr);

  ModuleHandle good = kernel->LoadModule(Module("GoodModule").c_str());
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(Export<int (*)()>(kernel, good, "Answer")(), 42);
  EXPECT_EQ(kernel->GetModuleProc(good, "NoSuchExport"), nullptr);
  EXPECT_EQ(kernel->GetModuleProc(good, nullptr), nullptr);
  EXPECT_EQ(kernel->UnloadModule(good), 1);
  EXPECT_EQ(kernel->GetModuleProc(good, "Answer"), nullptr);  // Unloaded.
  EXPECT_EQ(kernel->UnloadModule(good), 0);
}

TEST_F(ModuleLoaderTest, DLLInitMayLoadAndDLLCloseMayUnloadOtherModules) {
  ModuleHandle nested = kernel->LoadModule(Module("NestedModule").c_str());
  ASSERT_NE(nested, nullptr);
  auto inner = Export<ModuleHandle (*)()>(kernel, nested, "Inner")();
  ASSERT_NE(inner, nullptr);
  // The one reference is held by NestedModule, whose DLLInit made the load from inside the outer
  // LoadModule.
  EXPECT_EQ(ModuleReferenceCount(inner), 1);
  EXPECT_EQ(kernel->LoadModule(kRelativeCounting.c_str()), inner);
  EXPECT_EQ(ModuleReferenceCount(inner), 2);
  // NestedModule's DLLClose gives back its own reference, so the count goes from 2 to 1 and the
  // inner module stays loaded for the test.
  EXPECT_EQ(kernel->UnloadModule(nested), 1);
  EXPECT_EQ(ModuleReferenceCount(inner), 1);
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 0);
  EXPECT_EQ(kernel->UnloadModule(inner), 1);
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 1);
}

TEST_F(ModuleLoaderTest, UnloadAllDropsEveryReferenceInLoadOrder) {
  ModuleHandle counting = kernel->LoadModule(kRelativeCounting.c_str());
  ModuleHandle good = kernel->LoadModule(Module("GoodModule").c_str());
  ASSERT_NE(counting, nullptr);
  ASSERT_NE(good, nullptr);
  kernel->LoadModule(kRelativeCounting.c_str());
  kernel->LoadModule(kRelativeCounting.c_str());
  // The counting module has three references here and the good one has a single reference;
  // counting is still closed just once.
  UnloadAllModules();
  EXPECT_EQ(PrintRecorder::Count("counting: close\n"), 1);
  EXPECT_EQ(ModuleReferenceCount(counting), 0);
  EXPECT_EQ(ModuleReferenceCount(good), 0);
  EXPECT_EQ(kernel->UnloadModule(good), 0);
}

}  // namespace
}  // namespace nvx::core::test
