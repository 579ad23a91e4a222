#include "nvx/core/tests/modules/ModuleExport.h"
#include "shared/IKernel.h"

TEST_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  if (kernel->Print) kernel->Print("noclose: init\n");
  return 1;
}
