// Loads another module from its DLLInit and unloads it from its DLLClose.
#include "nvx/core/tests/modules/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
ModuleHandle gInner = nullptr;
}

TEST_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  gInner = kernel->LoadModule("tests/modules/CountingModule.so");
  return gInner ? 1 : 0;
}

TEST_EXPORT void DLLClose() { gKernel->UnloadModule(gInner); }

TEST_EXPORT ModuleHandle Inner() { return gInner; }
