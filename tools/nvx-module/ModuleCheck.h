#pragma once
// nvx-module check: a module file loaded the way the kernel loads it, into
// a minimal kernel of this process (the kernel's own table, module loader
// and file system; no devices, no program handler), and reported.
#include <cstdio>
#include <string>

namespace nvx::moduletool {

// Writes the report to out; 0 when the file is a loadable module of some
// role, 1 with the reason otherwise.
int CheckModule(const std::string& path, const std::string& root, std::FILE* out);

}  // namespace nvx::moduletool
