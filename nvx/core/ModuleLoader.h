#pragma once
// The module loader behind IKernel slots 15 to 17.
#include "shared/IKernel.h"

namespace nvx::core {

// Creates the module list (pool of 100) with a kernel table copy.
void CreateModuleList(IKernel* kernel);
ModuleHandle LoadModule(const char* path);
void* GetModuleProc(ModuleHandle module, const char* name);
NvxFlag UnloadModule(ModuleHandle module);
int ModuleReferenceCount(ModuleHandle module);  // 0 when not loaded.
// Why the last LoadModule of this thread returned 0 ("" after a success):
// the file's or the system loader's reason, a missing export, or DLLInit
// returning 0. For the lines the callers print.
const char* LastLoadFailure();

}  // namespace nvx::core
