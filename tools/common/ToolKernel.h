#pragma once
// The kernel's services for a tool that runs the system's own code on an
// installed tree: the kernel table and a started file system.
#include <string>

#include "shared/IKernel.h"

namespace nvx::tools {

// Fills the kernel table for `root` (its configuration in System/Config)
// and starts the file system before sending Print to `print`, so the file
// system's start line is not shown. Null when the file system did not start.
IKernel* StartToolKernel(const std::string& root, void (*print)(const char*));
void StopToolKernel();

}  // namespace nvx::tools
