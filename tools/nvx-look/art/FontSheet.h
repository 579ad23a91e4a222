#pragma once
// The scheme's font: the 98 letters of a KVBF font rendered from DejaVu
// Sans through the platform's fonts onto a framed letter sheet, measured
// by the font creator's own measuring, and the sheet as a picture whose
// alpha is the letters' coverage.
#include <string>
#include <vector>

#include "tools/nvx-look/content/ContentWriter.h"

namespace nvx::look {

struct FontOutput {
  std::vector<uint8_t> kvbf;  // the font file
  RgbaPicture picture;        // white letters, alpha = coverage
};

bool MakeFont(const std::string& pictureName, int pixelHeight, FontOutput& out, std::string* error);

}  // namespace nvx::look
