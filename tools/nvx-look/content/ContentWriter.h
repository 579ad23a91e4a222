#pragma once
// Writing engine content with the system's own content code: KVPIC
// pictures through the picture converter's levels and writer, texture
// archives through the WAD engine.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"

struct IKernel;
struct IFileSystem;

namespace nvx::look {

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

// The bytes of a KVPIC file: levels made by point sampling without the
// smoothing filter, so sprites cut from an atlas keep their edges.
// withAlpha false writes the picture without alpha channel.
bool EncodePicture(const RgbaPicture& picture, int imageCount, bool withAlpha, std::vector<uint8_t>& out,
                   std::string* error);

struct ArchiveContent {
  std::string name;
  std::vector<uint8_t> bytes;
};

// A new WAD archive at path (replacing what was there) holding the contents
// in the given order.
bool WriteWad(IKernel* kernel, IFileSystem* fs, const std::string& path, const std::vector<ArchiveContent>& contents,
              std::string* error);

}  // namespace nvx::look
