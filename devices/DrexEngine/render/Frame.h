#pragma once
// The frame the engine draws into: 32-bit pixels of the screen size and the
// clip every drawing call is cut to.
#include <cstdint>
#include <functional>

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

// The frame being drawn is one of two buffers; the other is on show. The
// frame knows where it differs from the one on show (its stale area) and
// takes that area from it through the repair function before the first
// pixel of a frame is drawn, unless that first drawing covers the whole
// stale area opaquely. So a client that draws only what changed always
// draws on the picture being shown, and nothing is copied when nothing is
// drawn.
class Frame {
 public:
  using Repair = std::function<void(const PixelRect& area, platform::Bitmap& into)>;

  Frame(int width, int height);
  void Resize(int width, int height);  // black, clip reset, nothing stale
  void SetRepair(Repair repair) { repair_ = std::move(repair); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A buffer with no pixels is black: it gets them when first drawn on.
  platform::Bitmap& Pixels() { return pixels_; }
  const platform::Bitmap& Pixels() const { return pixels_; }

  PixelRect Screen() const { return {0, 0, Width() - 1, Height() - 1}; }
  void SetClip(const PixelRect* clip);  // null: the whole screen
  const PixelRect& Clip() const { return clip_; }

  void Fill(const PixelRect& area, uint32_t rgb, uint32_t alpha);
  void Outline(const PixelRect& area, uint32_t rgb, uint32_t alpha);
  void DrawImage(const ImageDraw& draw);

  // The pixels drawn since the last call (their bounding rect); resets it.
  PixelRect TakeDrawn();
  // After a swap: the area where this buffer now differs from the shown one.
  void SetStale(const PixelRect& stale) { stale_ = stale; }
  const PixelRect& Stale() const { return stale_; }

 private:
  // Called with the clipped area before pixels are written there.
  void WillDraw(const PixelRect& area, bool opaque);
  void BlendRow(uint32_t* row, int x1, int x2, uint32_t rgb, uint32_t alpha);
  void DrawUnscaled(const ImageDraw& draw, const PixelRect& visible);

  int width_;
  int height_;
  platform::Bitmap pixels_;
  PixelRect clip_;
  PixelRect drawn_;
  PixelRect stale_;
  Repair repair_;
};

}  // namespace nvx::drex
