// A module the loader takes (DLLInit and DLLClose) that has no role's exports.
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)kernel;
  (void)self;
  return 1;
}
NVX_EXPORT void DLLClose(void) {}
