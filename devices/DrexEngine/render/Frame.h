#pragma once
// The frame the engine draws into: 32-bit pixels of the screen size and the
// clip every drawing call is cut to.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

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
  uint32_t tint = 0xFFFFFFFF;              // 0xAARRGGBB, for DrawMode::Tint
  std::shared_ptr<const Texture> texture;  // keeps the level until it is drawn
};

// A letter of a text: its left column in the frame, its top-left texel and
// width in the font's level.
struct Glyph {
  int x = 0;
  int sourceX = 0, sourceY = 0;
  int width = 0;
};

// Drawing calls are kept until Flush, which draws each one only where no
// later opaque call covers it (cut to what is left, through the clip), so
// the pixels are exactly those of drawing every call in turn.
//
// The frame being drawn is one of two buffers; the other is on show. The
// frame knows where it differs from the one on show (its stale area) and
// takes that area from it through the repair function before the first
// pixel of a frame is drawn, unless an opaque call of the frame covers the
// whole stale area. So a client that draws only what changed always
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
  void DrawImage(ImageDraw draw);
  // Tinted letters side by side (none overlapping), rows of the target's
  // height: one call, each row blended whole.
  void DrawGlyphs(ImageDraw draw, const std::vector<Glyph>& glyphs);
  // Draws the calls kept since the last flush.
  void Flush();

  // The pixels drawn since the last call (their bounding rect); resets it.
  // Calls not yet flushed count as drawn.
  PixelRect TakeDrawn();
  // Pixels the calls flushed so far have written (a measure of overdraw).
  uint64_t PixelsWritten() const { return written_; }
  // After a swap: the area where this buffer now differs from the shown one.
  void SetStale(const PixelRect& stale) { stale_ = stale; }
  const PixelRect& Stale() const { return stale_; }

 private:
  struct Call {
    PixelRect visible;  // cut to the clip
    bool opaque = false;
    bool image = false;
    uint32_t rgb = 0, alpha = 0;  // a fill
    ImageDraw draw;               // an image
    size_t firstPiece = 0, endPiece = 0;
    size_t firstGlyph = 0, endGlyph = 0;  // letters of a text, in glyphs_
  };
  void Keep(Call call);
  // The parts of the call's area no later opaque call covers, into pieces_.
  void FindPieces(Call& call);
  // Called with the clipped area before pixels are written there.
  void WillDraw(const PixelRect& area, bool opaque);
  void Draw(const Call& call, const PixelRect& area);
  void BlendRow(uint32_t* row, int x1, int x2, uint32_t rgb, uint32_t alpha);
  void DrawImageIn(const ImageDraw& draw, const PixelRect& visible);
  void DrawUnscaled(const ImageDraw& draw, const PixelRect& visible);
  void DrawGlyphsIn(const Call& call, const PixelRect& visible);
  const uint32_t* LaidText(const Call& call);
  const uint32_t* ScaledTexels(const ImageDraw& draw, const PixelRect& visible);
  void DrawScaled(const ImageDraw& draw, const PixelRect& visible, const uint32_t* scaled);
  void DrawSpans(const ImageDraw& draw, const PixelRect& visible, const int* rowMap);

  int width_;
  int height_;
  platform::Bitmap pixels_;
  PixelRect clip_;
  PixelRect drawn_;
  PixelRect stale_;
  Repair repair_;
  std::vector<Call> calls_;
  std::vector<PixelRect> pieces_;
  std::vector<PixelRect> covers_;  // opaque areas drawn after the call being cut
  std::vector<PixelRect> left_, next_;
  std::vector<int> columns_, rows_;  // source columns and rows of a scaled draw
  std::vector<uint32_t> texels_;     // a gathered source row
  struct Span {
    int at, count, column;  // destination columns from the visible left edge, one source column
  };
  std::vector<Span> spans_;
  std::vector<Glyph> glyphs_;
  // Stretched draws that come again, at their target size.
  struct Scaled {
    std::shared_ptr<const Texture> texture;  // kept alive, so the level stays
    const TextureLevel* level;
    PixelRect source;
    int width, height;
    std::vector<uint32_t> texels;
    uint64_t used;  // the flush it was last drawn in
  };
  std::vector<Scaled> scaled_;
  // Texts that come again, laid out and tinted.
  struct Laid {
    std::shared_ptr<const Texture> texture;
    const TextureLevel* level;
    uint32_t tint;
    int width, height;
    std::vector<Glyph> glyphs;  // x from the box's left edge
    std::vector<uint32_t> texels;
    uint64_t used;
  };
  std::unordered_multimap<uint64_t, Laid> laid_;
  int64_t laidTexels_ = 0;
  uint64_t flushes_ = 0;
  uint64_t written_ = 0;
};

}  // namespace nvx::drex
