#include "nvx/core/tests/modules/ModuleExport.h"
#include "shared/IKernel.h"

TEST_EXPORT void DLLClose() {}
