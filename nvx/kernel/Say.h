#pragma once
// Formatted printing through a kernel table's Print slot.
#include "shared/IKernel.h"

namespace nvx {

// Formats like printf (texts of any length) and prints through kernel->Print;
// does nothing when the table or its Print slot is missing.
void Say(IKernel* kernel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace nvx
