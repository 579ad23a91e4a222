/*
 * Draws shapes, edges and block copies into the 32-bit pixels of a Bitmap that the canvas owns or
 * borrows. Drawing calls add origin_ to their logical coordinates and cut the result to clip_
 * before touching a pixel. Lines, frames and edges are built on FillRect and SetPixel, so these
 * two carry the origin and clip handling for them, while BlitRaw does its own for copies. Pixel
 * rows are written without further bounds checks, so clip_ must stay inside the bitmap whenever it
 * or the bitmap changes.
 */
#include "platform/canvas/Canvas.h"

#include <cstdlib>
#include <cstring>

#include "platform/canvas/SystemColors.h"

namespace nvx::platform {

Canvas::Canvas() : owned_(std::make_unique<Bitmap>()), target_(owned_.get()) {}

Canvas::Canvas(Bitmap& target) : target_(&target), clip_{0, 0, target.width, target.height} {}

Canvas::Canvas(int width, int height, uint32_t fill)
    : owned_(std::make_unique<Bitmap>(std::max(0, width), std::max(0, height), fill)),
      target_(owned_.get()),
      clip_{0, 0, owned_->width, owned_->height} {}

// Memberwise moves are enough: an owned bitmap lives on the heap and keeps its address, so the
// copied target_ still points at it.
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

// The view borrows the bitmap and takes over only the font; pen, brush, colours and position start
// at their defaults. With origin (10, 10), area {5, 5, 25, 25} gives origin (15, 15) and narrows
// the clip to surface {15, 15, 35, 35}.
Canvas Canvas::View(const Rect& area) const {
  Canvas view(*target_);
  view.origin_ = {origin_.x + area.left, origin_.y + area.top};
  view.clip_ = clip_.Intersect(area.Offset(origin_.x, origin_.y));
  view.font_ = font_;
  return view;
}

void Canvas::Resize(int width, int height, uint32_t fill) {
  *target_ = Bitmap(std::max(0, width), std::max(0, height), fill);
  origin_ = {};
  clip_ = {0, 0, target_->width, target_->height};
}

void Canvas::SetOrigin(int x, int y) { origin_ = {x, y}; }

void Canvas::SetClip(const Rect& surfaceRect) { clip_ = surfaceRect.Intersect({0, 0, Width(), Height()}); }

void Canvas::IntersectClip(const Rect& logicalRect) {
  clip_ = clip_.Intersect(logicalRect.Offset(origin_.x, origin_.y));
}

Rect Canvas::LogicalClip() const { return clip_.Offset(-origin_.x, -origin_.y); }

Canvas::State Canvas::Save() const {
  return State{origin_, clip_, pen_, brush_, font_, textColor_, backColor_, backMode_, pos_};
}

void Canvas::Restore(const State& s) {
  origin_ = s.origin;
  // Goes through SetClip because the bitmap may have shrunk since Save; a plain copy could leave
  // the clip reaching past its rows.
  SetClip(s.clip);
  pen_ = s.pen;
  brush_ = s.brush;
  font_ = s.font;
  textColor_ = s.textColor;
  backColor_ = s.backColor;
  backMode_ = s.backMode;
  pos_ = s.pos;
}

uint32_t Canvas::GetPixel(int x, int y) const {
  x += origin_.x;
  y += origin_.y;
  return clip_.Contains(x, y) ? target_->GetPixel(x, y) : kInvalidColor;
}

void Canvas::SetPixel(int x, int y, uint32_t color) {
  x += origin_.x;
  y += origin_.y;
  if (clip_.Contains(x, y)) target_->SetPixel(x, y, color & 0xFFFFFF);
}

// Works on the clip in surface coordinates, so the origin plays no part and pixels outside the
// clip keep their colour.
void Canvas::Clear(uint32_t color) {
  for (int y = clip_.top; y < clip_.bottom; ++y)
    std::fill(target_->Row(y) + clip_.left, target_->Row(y) + clip_.right, color);
}

void Canvas::FillRect(const Rect& r, uint32_t color) {
  Rect s = r.Offset(origin_.x, origin_.y).Intersect(clip_);
  for (int y = s.top; y < s.bottom; ++y)
    std::fill(target_->Row(y) + s.left, target_->Row(y) + s.right, color & 0xFFFFFF);
}

void Canvas::HLine(int x1, int x2, int y, uint32_t color) {
  // After the swap the larger coordinate is the excluded one: both 2 to 5 and 5 to 2 paint 2, 3
  // and 4.
  if (x2 < x1) std::swap(x1, x2);
  FillRect({x1, y, x2, y + 1}, color);
}

void Canvas::VLine(int x, int y1, int y2, uint32_t color) {
  if (y2 < y1) std::swap(y1, y2);
  FillRect({x, y1, x + 1, y2}, color);
}

void Canvas::FrameRect(const Rect& r, uint32_t color) {
  if (r.IsEmpty()) return;
  HLine(r.left, r.right, r.top, color);
  HLine(r.left, r.right, r.bottom - 1, color);
  VLine(r.left, r.top, r.bottom, color);
  VLine(r.right - 1, r.top, r.bottom, color);
}

void Canvas::Rectangle(const Rect& r) {
  if (r.IsEmpty()) return;
  // The cap stops a thick pen once its rings meet in the middle. A 10 x 6 rectangle with pen width
  // 20 gets w = 4: three rings cover the height of 6, and the fourth is empty, so FrameRect skips
  // it.
  int w = std::min({pen_.width, r.Width() / 2 + 1, r.Height() / 2 + 1});
  if (!brush_.hollow) FillRect(r.Inflate(-w, -w), brush_.color);
  for (int i = 0; i < w; ++i) FrameRect(r.Inflate(-i, -i), pen_.color);
}

void Canvas::LineTo(int x, int y) {
  DrawLine(pos_.x, pos_.y, x, y, pen_.color, pen_.width, false);
  pos_ = {x, y};
}

void Canvas::Line(int x1, int y1, int x2, int y2, uint32_t color) { DrawLine(x1, y1, x2, y2, color, 1, false); }

// Integer Bresenham: err tells which axis is due, and one pass may step both. From (0, 0) to (4,
// 2) it plots (0, 0), (1, 1), (2, 1), (3, 2) and stops undrawn at the end point. A line of zero
// length draws nothing unless includeEnd is set.
void Canvas::DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int width, bool includeEnd) {
  if (width <= 0) return;
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // Wide lines stamp a square at each step. Width 3 covers x - 1 to x + 1; an even width puts its
  // spare pixel right and below, so width 2 covers x and x + 1.
  int err = dx + dy, half = (width - 1) / 2;
  for (;;) {
    bool atEnd = x1 == x2 && y1 == y2;
    if (atEnd && !includeEnd) return;
    if (width == 1) SetPixel(x1, y1, color);
    else FillRect({x1 - half, y1 - half, x1 - half + width, y1 - half + width}, color);
    if (atEnd) return;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Canvas::InvertRect(const Rect& r) {
  Rect s = r.Offset(origin_.x, origin_.y).Intersect(clip_);
  for (int y = s.top; y < s.bottom; ++y)
    for (uint32_t* p = target_->Row(y) + s.left; p < target_->Row(y) + s.right; ++p) *p ^= 0xFFFFFF;
}

void Canvas::DrawFocusRect(const Rect& r) {
  // Inverting through GetPixel and SetPixel applies origin and clip, and a second identical call
  // brings the old colour back.
  auto invert = [this](int x, int y) {
    uint32_t c = GetPixel(x, y);
    if (c != kInvalidColor) SetPixel(x, y, c ^ 0xFFFFFF);
  };
  if (r.IsEmpty()) return;
  for (int x = r.left; x < r.right; x += 2) {
    invert(x, r.top);
    // No pixel may be inverted twice in one call, or its dot would vanish. Hence the check for a
    // one-pixel-high rectangle here, and side columns that start at top + 2 and stop before the
    // bottom row.
    if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    invert(r.left, y);
    if (r.right - 1 > r.left) invert(r.right - 1, y);
  }
}

namespace {

struct EdgeColors {
  SystemColor topLeft;
  SystemColor bottomRight;
};

struct EdgeStyle {
  EdgeColors outer;
  EdgeColors inner;
  // When set, DrawEdge draws only the outer ring and inner goes unused.
  bool thin;
};

EdgeStyle StyleOf(Edge edge) {
  using C = SystemColor;
  switch (edge) {
    case Edge::Raised: return {{C::ButtonHighlight, C::DarkShadow3D}, {C::Light3D, C::ButtonShadow}, false};
    case Edge::Sunken: return {{C::ButtonShadow, C::ButtonHighlight}, {C::DarkShadow3D, C::Light3D}, false};
    case Edge::Etched: return {{C::ButtonShadow, C::ButtonHighlight}, {C::ButtonHighlight, C::ButtonShadow}, false};
    case Edge::Bump: return {{C::ButtonHighlight, C::ButtonShadow}, {C::ButtonShadow, C::ButtonHighlight}, false};
    case Edge::RaisedThin: return {{C::ButtonHighlight, C::ButtonShadow}, {}, true};
    case Edge::SunkenThin: return {{C::ButtonShadow, C::ButtonHighlight}, {}, true};
  }
  return {{}, {}, true};
}

}  // namespace

Rect Canvas::DrawEdge(const Rect& r, Edge edge) {
  EdgeStyle style = StyleOf(edge);
  // The top and left lines stop one pixel short, so the top-right and bottom-left corners belong
  // to the bottomRight colour.
  auto ring = [this](const Rect& q, const EdgeColors& c) {
    if (q.IsEmpty()) return;
    uint32_t tl = GetSystemColor(c.topLeft), br = GetSystemColor(c.bottomRight);
    HLine(q.left, q.right - 1, q.top, tl);
    VLine(q.left, q.top, q.bottom - 1, tl);
    HLine(q.left, q.right, q.bottom - 1, br);
    VLine(q.right - 1, q.top, q.bottom - 1, br);
  };
  ring(r, style.outer);
  if (style.thin) return r.Inflate(-1, -1);
  ring(r.Inflate(-1, -1), style.inner);
  // The result is the room left for content: {0, 0, 10, 10} gives {2, 2, 8, 8}, or {1, 1, 9, 9}
  // for a thin edge. It is not checked for being empty.
  return r.Inflate(-2, -2);
}

void Canvas::Blit(int x, int y, int w, int h, const Canvas& src, int sx, int sy) {
  // Only the source's origin counts; its clip does not limit what is read.
  int ox = src.origin_.x, oy = src.origin_.y;
  BlitRaw(x, y, *src.target_, Rect::FromSize(sx + ox, sy + oy, w, h));
}

void Canvas::Blit(int x, int y, const Bitmap& src, const Rect& srcRect) { BlitRaw(x, y, src, srcRect); }

void Canvas::BlitRaw(int x, int y, const Bitmap& src, Rect s) {
  // Cut the source to its bitmap, then the destination to the clip, moving
  // the other side by the same amount.
  Rect inside = s.Intersect({0, 0, src.width, src.height});
  // Example with origin 0: a source starting at -3 and x = 20 leaves inside.left = 0 and x = 23.
  // If the clip then begins at 25, sx becomes 0 + 25 - 23 = 2, so source and destination stay
  // aligned.
  x += inside.left - s.left;
  y += inside.top - s.top;
  Rect d = Rect::FromSize(x + origin_.x, y + origin_.y, inside.Width(), inside.Height());
  Rect dc = d.Intersect(clip_);
  if (dc.IsEmpty()) return;
  int sx = inside.left + dc.left - d.left, sy = inside.top + dc.top - d.top;
  size_t bytes = size_t(dc.Width()) * sizeof(uint32_t);
  // When a bitmap is copied downwards onto itself, rows go bottom-up, since top-down would
  // overwrite source rows before they are read. Comparing bitmaps rather than canvases also
  // catches two views of one surface. Overlap within a row is left to memmove.
  bool backwards = &src == target_ && dc.top > sy;
  for (int i = 0; i < dc.Height(); ++i) {
    int row = backwards ? dc.Height() - 1 - i : i;
    std::memmove(target_->Row(dc.top + row) + dc.left, src.Row(sy + row) + sx, bytes);
  }
}

}  // namespace nvx::platform
