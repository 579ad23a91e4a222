#pragma once
// The KVBF file: head with the picture name and sizes, then 98 letters.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/FontParams.h"
#include "shared/IFileSystem.h"

namespace nvx::kvbf {

using PrintFunction = void (*)(const char* text);

// 52 + 98 x 8 = 836 bytes.
std::vector<uint8_t> EncodeFont(const FontParams& params, const FontLayout& layout);

// On success prints the creator's line (print may be null); on failure
// *error holds the text to show: the output file could not be created or
// written.
bool WriteFont(IFileSystem& fs, PrintFunction print, const char* path, const FontParams& params,
               const FontLayout& layout, std::string* error);

}  // namespace nvx::kvbf
