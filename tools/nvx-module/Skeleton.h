#pragma once
// nvx-module new: a small module project that builds against the installed
// SDK (find_package(NVX)), one C source, and the configuration line that
// registers it.
#include <cstdio>
#include <string>

namespace nvx::moduletool {

// kind: "program", "device" or "archiver". Writes <folder>/<name>/; 0, or 1
// with a line on err (a bad kind or name, a folder that already exists, a
// file that could not be written).
int WriteSkeleton(const std::string& kind, const std::string& name, const std::string& folder, std::FILE* out,
                  std::FILE* err);

}  // namespace nvx::moduletool
