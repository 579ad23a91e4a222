#pragma once
// A drawing surface over a Bitmap, with an origin offset and a clip
// rectangle, so a child window draws into its own region of a shared surface
// (View) or into a surface of its own.
//
// Coordinates given to drawing calls are logical: surface = logical + origin.
// The clip rectangle is in surface coordinates and always lies inside the
// bitmap; nothing is ever drawn outside it.
//
// How the familiar bitmap notions map onto this API:
//   compatible bitmap of w x h      Bitmap bmp(w, h);
//   memory context + select bitmap  Canvas dc(bmp);   or  Canvas dc(w, h);
//   block transfer                  dst.Blit(x, y, w, h, srcCanvas, sx, sy);
//   bitmap size                     bmp.width / bmp.height, dc.Width() / dc.Height()
//   get / set pixel                 dc.GetPixel(x, y) / dc.SetPixel(x, y, c)
//
// A Canvas is used by one thread at a time; fonts may be shared freely.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Rect.h"

namespace nvx::platform {

// GetPixel outside the surface or the clip.
constexpr uint32_t kInvalidColor = 0xFFFFFFFFu;

enum class BackMode { Transparent, Opaque };

// DrawText layout flags; combine with |.
enum TextFlags : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,
  kTextRight = 1u << 1,
  kTextTop = 0,
  kTextVCenter = 1u << 2,  // vertical centring of the whole text block
  kTextBottom = 1u << 3,
  kTextSingleLine = 1u << 4,  // line breaks are not honoured
  kTextWordBreak = 1u << 5,   // wrap at blanks to the rectangle's width
  kTextMnemonic = 1u << 6,    // "&x" underlines x, "&&" shows one "&"
  kTextNoClip = 1u << 7,      // may draw outside the rectangle
  kTextCalcRect = 1u << 8,    // only measure: nothing is drawn
  kTextExpandTabs = 1u << 9,  // tab stops every 8 average characters
};

enum class Edge {
  Raised,      // push button, up
  Sunken,      // edit field, list box, pressed button
  Etched,      // group box and etched frame
  Bump,        // the opposite of etched
  RaisedThin,  // one-pixel light/dark line pair
  SunkenThin,
};

struct Pen {
  uint32_t color = 0;
  int width = 1;  // 0: no line
};

struct Brush {
  uint32_t color = 0xFFFFFF;
  bool hollow = false;  // true: no fill
};

class Canvas {
 public:
  Canvas();                                                 // an empty surface
  explicit Canvas(Bitmap& target);                          // draws on a bitmap the caller keeps
  Canvas(int width, int height, uint32_t fill = 0xFFFFFF);  // owns its bitmap
  Canvas(Canvas&&) noexcept;
  Canvas& operator=(Canvas&&) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  // A canvas on the same bitmap whose logical (0, 0) is `area`'s top-left
  // (in this canvas's logical coordinates), clipped to `area` and to this
  // canvas's clip. The view must not outlive the bitmap.
  Canvas View(const Rect& area) const;

  Bitmap& Target() { return *target_; }
  const Bitmap& Target() const { return *target_; }
  int Width() const { return target_->width; }
  int Height() const { return target_->height; }
  // Resizes an owned bitmap (content lost, filled with `fill`); resets origin and clip.
  void Resize(int width, int height, uint32_t fill = 0xFFFFFF);

  // Origin and clip.
  void SetOrigin(int x, int y);
  Point Origin() const { return origin_; }
  void SetClip(const Rect& surfaceRect);        // intersected with the bitmap
  void IntersectClip(const Rect& logicalRect);  // narrows the clip further
  Rect Clip() const { return clip_; }           // surface coordinates
  Rect LogicalClip() const;                     // the clip in logical coordinates

  // Saves and restores origin, clip, pen, brush, font and text settings.
  struct State;
  State Save() const;
  void Restore(const State& state);

  // Drawing state.
  void SetPen(const Pen& pen) { pen_ = pen; }
  void SetBrush(const Brush& brush) { brush_ = brush; }
  void SetFont(const Font& font) { font_ = font; }
  const Font& CurrentFont() const { return font_; }
  void SetTextColor(uint32_t color) { textColor_ = color; }
  void SetBackColor(uint32_t color) { backColor_ = color; }
  void SetBackMode(BackMode mode) { backMode_ = mode; }

  // Pixels.
  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t color);

  // Shapes. Rectangles exclude right and bottom; lines exclude their end point.
  void Clear(uint32_t color);
  void FillRect(const Rect& r, uint32_t color);
  void FrameRect(const Rect& r, uint32_t color);
  void Rectangle(const Rect& r);  // outline with the pen, inside with the brush
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2, uint32_t color);
  void HLine(int x1, int x2, int y, uint32_t color);
  void VLine(int x, int y1, int y2, uint32_t color);
  void DrawFocusRect(const Rect& r);  // dotted outline, inverted: drawing it twice removes it
  void InvertRect(const Rect& r);     // a caret or a selection shown by inversion
  // Draws a two-pixel (one for the thin kinds) 3-D border inside r and
  // returns the area left inside it.
  Rect DrawEdge(const Rect& r, Edge edge);

  // Text. TextOut's y is the top of the text cell; DrawText lays out text
  // in r as the flags say and returns the height of the text block.
  void TextOut(int x, int y, std::string_view text);
  int DrawText(const Rect& r, std::string_view text, unsigned flags);
  Size MeasureText(std::string_view text) const;  // one line, current font
  // The rectangle DrawText would fill for this text; width limited by r for kTextWordBreak.
  Rect MeasureTextRect(const Rect& r, std::string_view text, unsigned flags) const;

  // Block transfer of w x h pixels from (sx, sy) of src (its logical
  // coordinates) to (x, y) of this canvas. Parts outside the source are
  // left untouched; the destination clip applies.
  void Blit(int x, int y, int w, int h, const Canvas& src, int sx, int sy);
  void Blit(int x, int y, const Bitmap& src, const Rect& srcRect);
  void Blit(int x, int y, const Bitmap& src) { Blit(x, y, src, Rect{0, 0, src.width, src.height}); }

  struct State {
    Point origin;
    Rect clip;
    Pen pen;
    Brush brush;
    Font font;
    uint32_t textColor;
    uint32_t backColor;
    BackMode backMode;
    Point pos;
  };

 private:
  void BlendGlyph(const Glyph& g, int penX, int baseline, uint32_t color);
  void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int width, bool includeEnd);
  void BlitRaw(int x, int y, const Bitmap& src, Rect srcRect);
  void TextLine(int x, int y, std::string_view text, bool expandTabs);

  std::unique_ptr<Bitmap> owned_;
  Bitmap* target_;
  Point origin_;
  Rect clip_;
  Pen pen_;
  Brush brush_;
  Font font_;
  uint32_t textColor_ = 0;
  uint32_t backColor_ = 0xFFFFFF;
  BackMode backMode_ = BackMode::Opaque;
  Point pos_;
};

}  // namespace nvx::platform
