/*
 * Draws shapes and text into an ARGB picture held by the caller. Nearly everything ends in Blend,
 * which clips to the picture and does the alpha arithmetic, so shapes may reach past the edges.
 * Soft edges come from scaling the colour's alpha by how much of a pixel is covered. RoundCorners
 * is the exception: it writes pixels directly, and has to run after the shapes it trims.
 */
#include "tools/nvx-look/art/Raster.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Glyph.h"

namespace nvx::look {
namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

bool Inside(const RgbaPicture& p, int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height; }

// Cross product of a-b and a-p: its sign tells the side of the line p lies on, its size is twice
// the area of the triangle. For (0,0), (4,0), (0,3) it gives 12.
float EdgeSide(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void Blend(RgbaPicture& p, int x, int y, uint32_t src) {
  if (!Inside(p, x, y)) return;
  const uint32_t sa = src >> 24;
  if (sa == 0) return;
  uint32_t& dst = p.At(x, y);
  const uint32_t da = dst >> 24;
  // The old pixel counts only as far as the new one lets it through. Alpha 128 over an opaque
  // pixel gives 128 + 255 * 127 / 255 = 255.
  const uint32_t outA = sa + da * (255 - sa) / 255;
  if (outA == 0) return;
  uint32_t out = outA << 24;
  for (int shift : {16, 8, 0}) {
    const uint32_t s = Channel(src, shift), d = Channel(dst, shift);
    // Colours are not premultiplied, so the weighted sum is divided by the new alpha; outA / 2
    // rounds. Over an empty pixel the source colour comes out unchanged.
    const uint32_t v = (s * sa + d * da * (255 - sa) / 255 + outA / 2) / outA;
    // outA was rounded down, so the quotient can pass 255: white of alpha 1 over white of alpha 1
    // gives 509. Without the limit it would spill into the next channel.
    out |= std::min<uint32_t>(v, 255) << shift;
  }
  dst = out;
}

// Right and Bottom are inclusive. A box with no width or height draws nothing, as its last pixel
// lies before its first.
void Fill(RgbaPicture& p, const Box& box, uint32_t argb) {
  for (int y = box.y; y <= box.Bottom(); ++y)
    for (int x = box.x; x <= box.Right(); ++x) Blend(p, x, y, argb);
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
  // The result is opaque whatever alpha a and b carry.
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const float v = float(Channel(a, shift)) * (1 - t) + float(Channel(b, shift)) * t;
    out |= uint32_t(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
  }
  return out;
}

void VerticalGradient(RgbaPicture& p, const Box& box, uint32_t top, uint32_t bottom) {
  // Dividing by h - 1 lets the last row reach the bottom colour exactly; a single row takes the
  // top colour, which avoids a division by zero.
  for (int y = 0; y < box.h; ++y)
    Fill(p, {box.x, box.y + y, box.w, 1}, Mix(top, bottom, box.h > 1 ? float(y) / float(box.h - 1) : 0));
}

void HorizontalGradient(RgbaPicture& p, const Box& box, uint32_t left, uint32_t right) {
  for (int x = 0; x < box.w; ++x)
    Fill(p, {box.x + x, box.y, 1, box.h}, Mix(left, right, box.w > 1 ? float(x) / float(box.w - 1) : 0));
}

void Outline(RgbaPicture& p, const Box& b, uint32_t argb) {
  Fill(p, {b.x, b.y, b.w, 1}, argb);
  Fill(p, {b.x, b.Bottom(), b.w, 1}, argb);
  // The sides leave out the corners, which the lines above have drawn, so a translucent colour
  // does not land there twice.
  Fill(p, {b.x, b.y + 1, 1, b.h - 2}, argb);
  Fill(p, {b.Right(), b.y + 1, 1, b.h - 2}, argb);
}

void Bevel(RgbaPicture& p, const Box& box, uint32_t light, uint32_t dark, int width) {
  for (int i = 0; i < width; ++i) {
    const Box b = box.Inset(i);
    // The light line stops one pixel short, leaving the upper right corner to the dark side; the
    // lower left corner is dark too. Each further ring lies one pixel inside the last.
    Fill(p, {b.x, b.y, b.w - 1, 1}, light);
    Fill(p, {b.x, b.y + 1, 1, b.h - 2}, light);
    Fill(p, {b.x, b.Bottom(), b.w, 1}, dark);
    Fill(p, {b.Right(), b.y, 1, b.h - 1}, dark);
  }
}

void RoundCorners(RgbaPicture& p, const Box& b) {
  // Assigned, not blended: Blend ignores a colour of alpha 0 and could not clear a pixel.
  for (auto [x, y] : {std::pair{b.x, b.y}, {b.Right(), b.y}, {b.x, b.Bottom()}, {b.Right(), b.Bottom()}})
    if (Inside(p, x, y)) p.At(x, y) = 0;
}

void Triangle(RgbaPicture& p, float ax, float ay, float bx, float by, float cx, float cy, uint32_t argb) {
  const int x1 = int(std::floor(std::min({ax, bx, cx}))), x2 = int(std::ceil(std::max({ax, bx, cx})));
  const int y1 = int(std::floor(std::min({ay, by, cy}))), y2 = int(std::ceil(std::max({ay, by, cy})));
  // Signed, so dividing by it below makes the weights positive inside for either order of the
  // corners. Zero means the corners lie on one line.
  const float area = EdgeSide(ax, ay, bx, by, cx, cy);
  if (area == 0) return;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int covered = 0;
      for (int s = 0; s < 16; ++s) {  // 4 x 4 samples per pixel
        // Whole coordinates are pixel centres, so the samples lie from -0.375 to +0.375 around x
        // and y.
        const float px = float(x) + (float(s % 4) + 0.5f) / 4 - 0.5f, py = float(y) + (float(s / 4) + 0.5f) / 4 - 0.5f;
        // The weights of corners a and b. The third is 1 - w0 - w1, so the test below asks that
        // none is negative.
        const float w0 = EdgeSide(bx, by, cx, cy, px, py) / area, w1 = EdgeSide(cx, cy, ax, ay, px, py) / area;
        if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) ++covered;
      }
      // With 8 of 16 samples inside, an opaque colour is blended at alpha 255 * 8 / 16 = 127.
      if (covered) Blend(p, x, y, (((argb >> 24) * uint32_t(covered) / 16) << 24) | (argb & 0xFFFFFF));
    }
  }
}

void Stroke(RgbaPicture& p, float ax, float ay, float bx, float by, float width, uint32_t argb) {
  const float len = std::hypot(bx - ax, by - ay);
  if (len == 0) return;
  const int x1 = int(std::min(ax, bx) - width), x2 = int(std::max(ax, bx) + width);
  const int y1 = int(std::min(ay, by) - width), y2 = int(std::max(ay, by) + width);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      // The nearest point on the line, as a fraction of its length. Clamping it to the end points
      // gives the stroke round ends.
      const float t = std::clamp(((float(x) - ax) * (bx - ax) + (float(y) - ay) * (by - ay)) / (len * len), 0.0f, 1.0f);
      const float d = std::hypot(float(x) - (ax + t * (bx - ax)), float(y) - (ay + t * (by - ay)));
      // Fades over one pixel at the rim: a width of 2.2 is solid up to a distance of 0.6 and gone
      // at 1.6.
      const float cover = std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f);
      if (cover > 0) Blend(p, x, y, (uint32_t(float(argb >> 24) * cover) << 24) | (argb & 0xFFFFFF));
    }
  }
}

int TextWidth(const platform::Font& font, std::string_view text) { return font.TextWidth(text); }

void Text(RgbaPicture& p, const platform::Font& font, int x, int y, std::string_view text, uint32_t argb) {
  const int baseline = y + font.Ascent();
  // Each byte is taken as one character code; multi-byte sequences are not decoded. A character
  // without a glyph is skipped and takes no room.
  for (unsigned char c : text) {
    const platform::Glyph* g = font.GlyphFor(c);
    if (!g) continue;
    for (int gy = 0; gy < g->height; ++gy) {
      for (int gx = 0; gx < g->width; ++gx) {
        const uint32_t cover = g->coverage[size_t(gy) * size_t(g->width) + size_t(gx)];
        if (cover)
          Blend(p, x + g->left + gx, baseline - g->top + gy, (((argb >> 24) * cover / 255) << 24) | (argb & 0xFFFFFF));
      }
    }
    x += g->advance;
  }
}

void CentredText(RgbaPicture& p, const platform::Font& font, const Box& box, std::string_view text, uint32_t argb) {
  // Text larger than the box sticks out on both sides, since only the picture's edges clip it.
  Text(p, font, box.x + (box.w - TextWidth(font, text)) / 2, box.y + (box.h - font.LineHeight()) / 2, text, argb);
}

RgbaPicture Cut(const RgbaPicture& p, int sx, int sy, int w, int h) {
  RgbaPicture out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.At(x, y) = Inside(p, sx + x, sy + y) ? p.At(sx + x, sy + y) : 0;
  return out;
}

}  // namespace nvx::look
