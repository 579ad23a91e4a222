/*
 * Returns 0 from DLLInit, so LoadModule refuses it; the printed lines show which entry points ran.
 */
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

namespace {
IKernel* gKernel = nullptr;
}

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  if (kernel->Print) kernel->Print("initfails: init\n");
  return 0;
}

NVX_EXPORT void DLLClose() {
  if (gKernel && gKernel->Print) gKernel->Print("initfails: close\n");
}
