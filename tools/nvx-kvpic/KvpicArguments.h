#pragma once
// The command line of nvx-kvpic.
#include <string>
#include <vector>

#include "formats/kvpic/FilterSettings.h"

namespace nvx::tools {

struct KvpicArguments {
  bool help = false;
  bool verbose = false;
  std::string alphaPath;  // empty: no alpha channel
  std::string picturePath;
  std::string outputPath;
  kvpic::ConvertOptions options;  // the dialog's defaults
};

// False with *error set when the line is not usable.
bool ParseKvpicArguments(const std::vector<std::string>& args, KvpicArguments& out, std::string* error);

extern const char* const kKvpicUsage;

}  // namespace nvx::tools
