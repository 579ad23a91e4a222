/*
 * Exports DLLInit but no DLLClose, so the loader refuses it.
 */
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  if (kernel->Print) kernel->Print("noclose: init\n");
  return 1;
}
