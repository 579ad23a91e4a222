// The archive browser module as the program handler runs it, where Run has
// to give up: no archiver, or its window class taken already.
#include <gtest/gtest.h>

#include "WadFixture.h"
#include "platform/ui/WindowSystem.h"
#include "shared/IComponent.h"
#include "shared/program/ProgramModule.h"

namespace nvx::arcbrowser::test {
namespace {

platform::LResult Plain(platform::WindowHandle w, uint32_t code, platform::WParam wp, platform::LParam lp) {
  return platform::DefWindowProc(w, code, wp, lp);
}

TEST(ArcBrowserModule, RunGivesUpWithoutArchiversOrWhenItsClassIsTaken) {
  const char* root = std::getenv("NVX_ROOT");
  ASSERT_NE(root, nullptr);
  nvx::test::StartRealKernel(root, (std::string(root) + "/System/Config").c_str(), PrintRecorder::Record);
  ASSERT_TRUE(nvx::test::StartRealFileSystem());
  IKernel* table = nvx::test::RealKernelTable();
  ModuleHandle module = table->LoadModule((std::string(root) + "/Programs/ArcBrowser.so").c_str());
  ASSERT_NE(module, nullptr);
  auto getInterface = reinterpret_cast<GetInterfaceProc>(table->GetModuleProc(module, "GetInterface"));
  auto run = reinterpret_cast<ProgramRunProc>(table->GetModuleProc(module, "Run"));
  ASSERT_TRUE(getInterface && run);
  auto* component = reinterpret_cast<IProgramComponent*>(getInterface());
  EXPECT_STREQ(component->GetName(), "ArcBrowser");
  EXPECT_STREQ(component->GetVersion(), "1.0");
  EXPECT_EQ(component->Reserved, nullptr);
  ASSERT_NE(component->Terminate, nullptr);

  // The file system knows no archiver: the box answers itself headless.
  PrintRecorder::Clear();
  EXPECT_EQ(run(), 0);
  char instance;
  ASSERT_TRUE(platform::RegisterWindowClass({"AB_CLASS", Plain, &instance, 0, 0}));  // it was given back

  EXPECT_EQ(run(), 0);
  EXPECT_EQ(PrintRecorder::Lines(),
            std::vector<std::string>{"ArcBrowser: Can't start because of an error at the window "
                                     "initialization!\n"});
  EXPECT_TRUE(platform::UnregisterWindowClass("AB_CLASS", &instance));
  table->UnloadModule(module);
  nvx::test::UnloadRealModules();
  nvx::test::StopRealFileSystem();
}

}  // namespace
}  // namespace nvx::arcbrowser::test
