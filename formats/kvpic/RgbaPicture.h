#pragma once
// A picture with an alpha channel made by program code (the installed look,
// test content), and its KVPIC file: levels by point sampling without the
// smoothing filter, so sprites cut from an atlas keep their edges.
#include <cstdint>
#include <string>
#include <vector>

namespace nvx::kvpic {

// A picture with an alpha channel: pixels 0xAARRGGBB.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  RgbaPicture() = default;
  RgbaPicture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The bytes of its KVPIC file.
// withAlpha false writes the picture without alpha channel.
bool EncodePicture(const RgbaPicture& picture, int imageCount, bool withAlpha, std::vector<uint8_t>& out,
                   std::string* error);

}  // namespace nvx::kvpic
