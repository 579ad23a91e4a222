#pragma once
// One loaded module in the kernel's module list.
#include "shared/IKernel.h"

namespace nvx::kernel {

struct ModuleRecord {
  char path[1024];  // Normalised; compared ignoring case.
  ModuleHandle module;
  int referenceCount;
  int listId;
  DLLCloseProc close;
};

}  // namespace nvx::kernel
