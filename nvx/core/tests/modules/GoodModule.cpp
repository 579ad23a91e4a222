/*
 * A minimal loadable module: its DLLInit succeeds, and Answer returns a fixed 42.
 */
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
}

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose() { gKernel = nullptr; }

NVX_EXPORT int Answer() { return 42; }
