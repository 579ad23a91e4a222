#pragma once
// The sub-commands of nvx-kvs. Each returns the exit code and tells a
// failure in one line on standard error.
#include <string>
#include <vector>

#include "shared/IFileSystem.h"

namespace nvx::tools {

extern const char* const kKvsUsage;

// args: the words after the sub-command name.
int RunKvsCommand(IFileSystem& fs, const std::string& command, const std::vector<std::string>& args);

}  // namespace nvx::tools
