#pragma once
// The module loader behind IKernel slots 15 to 17.
#include "shared/IKernel.h"

namespace nvx::kernel {

// Creates the module list (pool of 100) with a kernel table copy.
void CreateModuleList(IKernel* kernel);
ModuleHandle LoadModule(const char* path);
void* GetModuleProc(ModuleHandle module, const char* name);
NvxFlag UnloadModule(ModuleHandle module);
int ModuleReferenceCount(ModuleHandle module);  // 0 when not loaded.

}  // namespace nvx::kernel
