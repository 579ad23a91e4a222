#pragma once
// A 32-bit pixel surface and the BMP file loader. Pixels are 0x00RRGGBB,
// rows top-down, no padding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nvx::platform {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  uint32_t GetPixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, uint32_t color) { Row(y)[x] = color; }
};

inline uint8_t RedOf(uint32_t c) { return uint8_t(c >> 16); }
inline uint8_t GreenOf(uint32_t c) { return uint8_t(c >> 8); }
inline uint8_t BlueOf(uint32_t c) { return uint8_t(c); }
inline uint32_t MakeColor(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

// Largest picture the BMP loader accepts: each side at most 16384 pixels and
// at most 64 Mi pixels in all (256 MiB of pixels).
constexpr int kMaxBmpSide = 16384;
constexpr size_t kMaxBmpPixels = size_t(1) << 26;

// Decodes a BMP file image (1, 4, 8, 16, 24, 32 bits per pixel; bottom-up or
// top-down; RLE4 and RLE8; bit-field masks; core, info, v4 and v5 headers).
// Pixels an RLE image skips are black. On failure returns false, leaves out
// empty and says why in *error (which may be null).
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string* error);
// As above with a smaller pixel limit of the caller's choice.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string* error, size_t maxPixels);
bool LoadBmpFile(const char* path, Bitmap& out, std::string* error);
inline bool LoadBmpFile(const std::string& path, Bitmap& out, std::string* error) {
  return LoadBmpFile(path.c_str(), out, error);
}

}  // namespace nvx::platform
