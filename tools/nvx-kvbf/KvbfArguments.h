#pragma once
// The command line of nvx-kvbf.
#include <string>
#include <vector>

#include "formats/kvbf/FontParams.h"

namespace nvx::tools {

struct KvbfArguments {
  bool help = false;
  bool verbose = false;
  std::string sheetPath;
  std::string outputPath;
  kvbf::FontParams params;  // the dialog's defaults
};

// False with *error set when the line is not usable; an empty picture name
// gives the creator's warning text.
bool ParseKvbfArguments(const std::vector<std::string>& args, KvbfArguments& out, std::string* error);

extern const char* const kKvbfUsage;

}  // namespace nvx::tools
