// The text half of Canvas: glyph blending, TextOut and DrawText.
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Glyph.h"
#include "platform/canvas/TextLayout.h"

namespace nvx::platform {

// Coverage-weighted blend of the text colour over the surface, clipped.
void Canvas::BlendGlyph(const Glyph& g, int penX, int baseline, uint32_t color) {
  // penX and baseline are surface coordinates, with the origin already added by TextLine. g.top
  // counts rows upwards from the baseline, hence the subtraction.
  int x0 = penX + g.left, y0 = baseline - g.top;
  Rect box = Rect::FromSize(x0, y0, g.width, g.height).Intersect(clip_);
  if (box.IsEmpty()) return;
  const int cr = RedOf(color), cg = GreenOf(color), cb = BlueOf(color);
  for (int y = box.top; y < box.bottom; ++y) {
    // Starts at the first visible coverage byte: a glyph at x0 = 5 clipped at 7 begins in column
    // 2.
    const uint8_t* cov = g.coverage.data() + size_t(y - y0) * g.width + (box.left - x0);
    uint32_t* dst = target_->Row(y) + box.left;
    for (int x = box.left; x < box.right; ++x, ++cov, ++dst) {
      const int a = *cov;
      if (a == 0) continue;
      if (a == 255) {
        *dst = color;
        continue;
      }
      const uint32_t d = *dst;
      // Adding 127 rounds to nearest: black at a = 128 over a channel of 100 gives (0 + 12700 +
      // 127) / 255 = 50, where plain division would give 49.
      const int k = 255 - a;
      *dst = MakeColor(uint8_t((cr * a + RedOf(d) * k + 127) / 255), uint8_t((cg * a + GreenOf(d) * k + 127) / 255),
                       uint8_t((cb * a + BlueOf(d) * k + 127) / 255));
    }
  }
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  TextLayout layout(font_, text, 0, kTextSingleLine);
  // front() needs the layout to hold at least one line, even for empty text.
  const LaidOutLine& line = layout.Lines().front();
  // The background must go down first, because glyph edges blend with what is already on the
  // surface.
  if (backMode_ == BackMode::Opaque) FillRect({x, y, x + line.width, y + font_.LineHeight()}, backColor_);
  TextLine(x, y, layout.Text(), false);
}

// Draws one laid-out line (no breaks) with its top-left at logical (x, y).
// `text` is the line's own bytes; tabs expand from x.
void Canvas::TextLine(int x, int y, std::string_view text, bool expandTabs) {
  uint32_t color = textColor_ & 0xFFFFFF;
  int penX = x + origin_.x, baseline = y + origin_.y + font_.Ascent();
  int tab = expandTabs ? 8 * font_.AverageCharWidth() : 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, &i);
    if (cp == '\t' && tab > 0) {
      // Moves to the next stop strictly right of the pen, measured from the line start. With tab =
      // 48, offset 50 goes to 96, and so does 48. The tab > 0 test above also keeps this from
      // dividing by zero.
      penX = x + origin_.x + ((penX - x - origin_.x) / tab + 1) * tab;
      continue;
    }
    // Control characters take no width; a tab lands here too when tabs are not expanded.
    if (cp < 32) continue;
    const Glyph* g = font_.GlyphFor(cp);
    if (!g) continue;
    // Skips glyphs wholly above or below the clip, but the pen still advances, so later glyphs
    // keep their place.
    if (baseline - g->top < clip_.bottom && baseline - g->top + g->height > clip_.top)
      BlendGlyph(*g, penX, baseline, color);
    penX += g->advance;
  }
}

Size Canvas::MeasureText(std::string_view text) const {
  TextLayout layout(font_, text, 0, kTextSingleLine);
  return {layout.Width(), font_.LineHeight()};
}

namespace {

int LineLeft(const Rect& r, int width, unsigned flags) {
  // Centring wins if both flags are set. Text wider than r gives a negative offset and sticks out
  // on both sides: width 14 in 10 starts at left - 2.
  if (flags & kTextCenter) return r.left + (r.Width() - width) / 2;
  if (flags & kTextRight) return r.right - width;
  return r.left;
}

int BlockTop(const Rect& r, int height, unsigned flags) {
  if (flags & kTextVCenter) return r.top + (r.Height() - height) / 2;
  if (flags & kTextBottom) return r.bottom - height;
  return r.top;
}

}  // namespace

// Uses the same layout and placement helpers as DrawText, so the two agree as long as text, font,
// flags and r are the same.
Rect Canvas::MeasureTextRect(const Rect& r, std::string_view text, unsigned flags) const {
  TextLayout layout(font_, text, r.Width(), flags);
  int w = layout.Width(), h = layout.Height();
  int left = LineLeft(r, w, flags), top = BlockTop(r, h, flags);
  return {left, top, left + w, top + h};
}

int Canvas::DrawText(const Rect& r, std::string_view text, unsigned flags) {
  TextLayout layout(font_, text, r.Width(), flags);
  // Must return before the clip is narrowed, as the clip is only put back at the end.
  if (flags & kTextCalcRect) return layout.Height();
  Rect saved = clip_;
  if (!(flags & kTextNoClip)) IntersectClip(r);
  int y = BlockTop(r, layout.Height(), flags), lh = font_.LineHeight();
  const std::string& s = layout.Text();
  for (const LaidOutLine& line : layout.Lines()) {
    int x = LineLeft(r, line.width, flags);
    if (backMode_ == BackMode::Opaque) FillRect({x, y, x + line.width, y + lh}, backColor_);
    TextLine(x, y, std::string_view(s).substr(line.begin, line.end - line.begin), flags & kTextExpandTabs);
    size_t u = layout.Underline();
    // The underline is a byte offset into the layout's text, so only the line whose range holds it
    // draws the mark. NextCodepoint then finds the end of that character, which may take several
    // bytes.
    if (u != std::string::npos && u >= line.begin && u < line.end) {
      size_t next = u;
      NextCodepoint(s, &next);
      int ux = x + layout.Measure(line.begin, u), uEnd = x + layout.Measure(line.begin, next);
      HLine(ux, uEnd, y + font_.Ascent() + 1, textColor_);
    }
    y += lh;
  }
  clip_ = saved;
  return layout.Height();
}

}  // namespace nvx::platform
