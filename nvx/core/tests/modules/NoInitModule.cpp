/*
 * Exports DLLClose but no DLLInit, so the loader refuses it.
 */
#include "shared/ModuleExport.h"
#include "shared/IKernel.h"

NVX_EXPORT void DLLClose() {}
