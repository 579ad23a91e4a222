#pragma once
// A picture and its mip-map levels, ready to be written.
#include <vector>

#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {

struct PictureLevels {
  std::vector<platform::Bitmap> colour;  // index 0 is the full-size picture
  std::vector<platform::Bitmap> alpha;   // empty, or one per colour image

  bool HasAlpha() const { return !alpha.empty(); }
  int ImageCount() const { return int(colour.size()); }
};

}  // namespace nvx::kvpic
