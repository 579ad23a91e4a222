#include "nvx/core/tests/modules/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
}

TEST_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  return 1;
}

TEST_EXPORT void DLLClose() { gKernel = nullptr; }

TEST_EXPORT int Answer() { return 42; }
