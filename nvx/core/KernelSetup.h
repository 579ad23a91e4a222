#pragma once
// The kernel's own setup entries and its ISetup table.
#include "shared/ISetup.h"

struct IKernel;

namespace nvx::core {
void CreateKernelSetup(IKernel* kernel);
ISetup* GetKernelSetup();
}  // namespace nvx::core
