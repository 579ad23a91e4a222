// Reports every DLLInit and DLLClose through Print, so that the counts
// survive the module's unloading.
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
int gInitCalls = 0;
ModuleHandle gSelf = nullptr;
}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  gKernel = kernel;
  gSelf = self;
  ++gInitCalls;
  if (kernel->Print) kernel->Print("counting: init\n");
  return 1;
}

NVX_EXPORT void DLLClose() {
  if (gKernel->Print) gKernel->Print("counting: close\n");
  gKernel = nullptr;
}

NVX_EXPORT int InitCalls() { return gInitCalls; }
NVX_EXPORT ModuleHandle Self() { return gSelf; }
// Touches the module's own state; fails loudly if it ran after DLLClose.
NVX_EXPORT int Work() { return gKernel ? 7 : -1; }
