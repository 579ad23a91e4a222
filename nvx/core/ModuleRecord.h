#pragma once
// One loaded module in the kernel's module list.
#include <cstdint>

#include "shared/IKernel.h"

namespace nvx::core {

enum class ModuleState : int16_t {
  Loading,  // Being loaded and initialised by owner; not in the module list yet.
  Ready,    // In the module list.
  Closing,  // Out of the module list; its DLLClose runs on owner.
};

struct ModuleRecord {
  char path[1024];  // Normalised; compared ignoring case.
  ModuleHandle module;
  int referenceCount;
  int listId;
  DLLCloseProc close;
  ModuleState state;
  uint32_t owner;  // Thread that loads or closes it.
  int pendingId;   // Node id in the list of modules in transition.
};

}  // namespace nvx::core
