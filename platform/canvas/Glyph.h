#pragma once
// A rendered glyph as the canvas blends it: 8-bit coverage, rows top-down.
// Internal to the canvas and the font cache.
#include <cstdint>
#include <vector>

namespace nvx::platform {

struct Glyph {
  int left = 0;  // from the pen position to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int height = 0;
  int advance = 0;                // whole pixels
  std::vector<uint8_t> coverage;  // width * height
};

}  // namespace nvx::platform
