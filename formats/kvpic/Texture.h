#pragma once
// A KVPIC picture in memory: the full-size image and its mip-map levels,
// each pixel 0xAARRGGBB. The pixels stay as the file has them until a level
// is first asked for; only that level is then converted, in place, so a
// level that is never drawn costs nothing beyond its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "formats/UnfilledAllocator.h"

namespace nvx::kvpic {

struct TextureLevel {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = nullptr;  // rows from the top

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  size_t Count() const { return size_t(width) * size_t(height); }
};

// Every level's pixels, one after the other; read straight from the file.
using TextureWords = std::vector<uint32_t, formats::UnfilledAllocator<uint32_t>>;

class Texture {
 public:
  Texture() = default;
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;

  bool hasAlpha = false;  // without it every alpha byte is 255

  int Width() const { return levels_.empty() ? 0 : levels_[0].width; }
  int Height() const { return levels_.empty() ? 0 : levels_[0].height; }
  size_t LevelCount() const { return levels_.size(); }
  // Width and height of a level, without converting it (pixels may be
  // unconverted until Level asks for them).
  const TextureLevel& SizeOf(size_t level) const { return levels_[level]; }
  // The level's pixels, converted on the first call; any thread may ask.
  const TextureLevel& Level(size_t level) const;

  // For the decoder: levels of these sizes, one after the other in words
  // that hold the file's pixel bytes.
  void Assign(bool alpha, std::vector<TextureLevel> sizes, TextureWords words);

 private:
  std::vector<TextureLevel> levels_;
  std::unique_ptr<std::once_flag[]> converted_;
  TextureWords words_;  // converted in place, level by level
};

}  // namespace nvx::kvpic
