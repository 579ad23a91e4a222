// Loads another module from its DLLInit and unloads it from its DLLClose.
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
ModuleHandle gInner = nullptr;
}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  gInner = kernel->LoadModule("test-modules/core/CountingModule.so");
  return gInner ? 1 : 0;
}

NVX_EXPORT void DLLClose() { gKernel->UnloadModule(gInner); }

NVX_EXPORT ModuleHandle Inner() { return gInner; }
