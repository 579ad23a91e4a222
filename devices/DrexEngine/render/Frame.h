#pragma once
// The frame the engine draws into: 32-bit pixels of the screen size and the
// clip every drawing call is cut to.
#include <cstdint>

#include "formats/kvpic/Texture.h"
#include "devices/DrexEngine/render/PixelRect.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::drex {

using kvpic::Texture;
using kvpic::TextureLevel;

enum class DrawMode {
  Opaque,  // texture pixels are copied
  Alpha,   // blended by the texture's alpha
  Tint,    // multiplied by a colour, then blended by the resulting alpha
};

// A part of a texture level drawn to a destination rectangle.
struct ImageDraw {
  const TextureLevel* level = nullptr;
  PixelRect source;  // inside the level
  PixelRect target;  // frame pixels; scaled when the sizes differ
  DrawMode mode = DrawMode::Opaque;
  uint32_t tint = 0xFFFFFFFF;  // 0xAARRGGBB, for DrawMode::Tint
};

class Frame {
 public:
  Frame(int width, int height);
  void Resize(int width, int height);  // black, clip reset
  int Width() const { return pixels_.width; }
  int Height() const { return pixels_.height; }
  platform::Bitmap& Pixels() { return pixels_; }
  const platform::Bitmap& Pixels() const { return pixels_; }

  PixelRect Screen() const { return {0, 0, Width() - 1, Height() - 1}; }
  void SetClip(const PixelRect* clip);  // null: the whole screen
  const PixelRect& Clip() const { return clip_; }

  void Fill(const PixelRect& area, uint32_t rgb, uint32_t alpha);
  void Outline(const PixelRect& area, uint32_t rgb, uint32_t alpha);
  void DrawImage(const ImageDraw& draw);

 private:
  void BlendRow(uint32_t* row, int x1, int x2, uint32_t rgb, uint32_t alpha);
  void DrawUnscaled(const ImageDraw& draw, const PixelRect& visible);

  platform::Bitmap pixels_;
  PixelRect clip_;
};

}  // namespace nvx::drex
