/*
 * Loads the server module into a real kernel, resolves its exports, runs and terminates it, then
 * unloads it, comparing the recorded console text at several points. The recorder keeps adding to
 * one text, so each expected string repeats all the earlier steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/program/ProgramModule.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"

namespace {

TEST(ServerTest, ReportsEveryStepOfItsLife) {
  // The recorder has to be in place before LoadModule, because DLLInit already prints during the
  // load.
  nvx::test::StartRealKernel(nullptr, nullptr, nvx::test::PrintRecorder::Record);
  IKernel* kernel = nvx::test::RealKernelTable();
  ModuleHandle module = kernel->LoadModule(SERVER_MODULE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(nvx::test::PrintRecorder::Text(), "DrexPS: sv_init\n");
  auto getInterface = reinterpret_cast<GetInterfaceProc>(kernel->GetModuleProc(module, "GetInterface"));
  auto run = reinterpret_cast<ProgramRunProc>(kernel->GetModuleProc(module, "Run"));
  ASSERT_NE(getInterface, nullptr);
  ASSERT_NE(run, nullptr);
  auto* component = reinterpret_cast<IProgramComponent*>(getInterface());
  EXPECT_STREQ(component->GetName(), "DrexProtoServer");
  EXPECT_STREQ(component->GetVersion(), "0.5");
  EXPECT_NE(std::string(component->GetAuthor()).find('@'), std::string::npos);
  EXPECT_EQ(component->Reserved, nullptr);
  EXPECT_EQ(component->Unused, nullptr);
  ASSERT_NE(component->Terminate, nullptr);
  EXPECT_EQ(run(), 1);
  component->Terminate();
  EXPECT_EQ(nvx::test::PrintRecorder::Text(), "DrexPS: sv_init\nDrexPS: sv_running\nDrexPS: sv_terminating\n");
  // DLLClose prints its line during the unload, so sv_dealloc may appear in the text only after
  // this call.
  EXPECT_EQ(kernel->UnloadModule(module), 1);
  EXPECT_EQ(nvx::test::PrintRecorder::Text(),
            "DrexPS: sv_init\nDrexPS: sv_running\nDrexPS: sv_terminating\nDrexPS: sv_dealloc\n");
}

}  // namespace
