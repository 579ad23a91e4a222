#pragma once
// A decoded KVPIC picture: the full-size image and its mip-map levels,
// each pixel 0xAARRGGBB.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nvx::kvpic {

struct TextureLevel {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows from the top

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Texture {
  std::vector<TextureLevel> levels;  // level 0 is the full-size picture
  bool hasAlpha = false;             // without it every alpha byte is 255

  int Width() const { return levels.empty() ? 0 : levels[0].width; }
  int Height() const { return levels.empty() ? 0 : levels[0].height; }
};

}  // namespace nvx::kvpic
