#pragma once
// Contrast of two colours as readers perceive it: the ratio of the relative
// luminances (lighter + 0.05) / (darker + 0.05), from 1 (same) to 21 (black
// on white). Text wants at least 4.5.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/canvas/Bitmap.h"

namespace nvx::test {

inline double Luminance(uint32_t rgb) {
  auto channel = [](uint32_t v) {
    double c = double(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

inline double ContrastRatio(uint32_t a, uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in a row of a picture: the background is
// the colour most pixels of the area have; the text is the pixel that stands
// out most against it (the core of a glyph, not its anti-aliased rim).
struct TextContrast {
  uint32_t background = 0;
  uint32_t text = 0;
  double ratio = 1.0;
};

inline TextContrast MeasureTextContrast(const platform::Bitmap& picture, int x1, int y1, int x2, int y2) {
  TextContrast out;
  // The most frequent colour: rows are small, a plain count is enough.
  int best = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      uint32_t c = picture.GetPixel(x, y) & 0xFFFFFF;
      if (c == out.background && best > 0) continue;
      int n = 0;
      for (int yy = y1; yy < y2; ++yy)
        for (int xx = x1; xx < x2; ++xx) n += (picture.GetPixel(xx, yy) & 0xFFFFFF) == c;
      if (n > best) best = n, out.background = c;
    }
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      uint32_t c = picture.GetPixel(x, y) & 0xFFFFFF;
      double r = ContrastRatio(c, out.background);
      if (r > out.ratio) out.ratio = r, out.text = c;
    }
  return out;
}

}  // namespace nvx::test
