/*
 * Smooths a bitmap over itself with a weighted average of each 3 x 3 block. SmoothInPlace walks
 * the rows and sends border pixels, and whole rows narrower than three, to SmoothEdgePixel, which
 * handles wrapping and absent neighbours; the others take SmoothInnerPixel, which needs no bounds
 * tests and divides by multiplying. Both must round down alike, and the walk must keep its order,
 * because later pixels read earlier results.
 */
#include "formats/kvpic/SmoothingFilter.h"

#include <algorithm>
#include <cstdint>

#include "formats/kvpic/FilterSettings.h"

namespace nvx::kvpic {
namespace {

struct Sums {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t divisor = 0;

  void Add(uint32_t pixel) {
    red += (pixel >> 16) & 0xFF;
    green += (pixel >> 8) & 0xFF;
    blue += pixel & 0xFF;
  }
  void AddWeighted(uint32_t pixel, uint32_t weight) {
    red += weight * ((pixel >> 16) & 0xFF);
    green += weight * ((pixel >> 8) & 0xFF);
    blue += weight * (pixel & 0xFF);
  }
  // Needs a divisor other than 0; each channel rounds down and the top byte comes out 0.
  uint32_t Result() const { return ((red / divisor) << 16) | ((green / divisor) << 8) | (blue / divisor); }
};

// Any pixel, with the edge rules.
void SmoothEdgePixel(platform::Bitmap& b, int x, int y, uint32_t weight, bool wrap) {
  uint32_t* pixels = b.pixels.data();
  const int w = b.width;
  const int h = b.height;
  Sums s;
  s.AddWeighted(pixels[size_t(y) * w + x], weight);
  s.divisor = weight + 8;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      int nx = x + dx;
      int ny = y + dy;
      bool outside = nx < 0 || nx >= w || ny < 0 || ny >= h;
      if (outside && !wrap) {
        // A corner without wrap loses five neighbours: weight 5 gives 13 - 5 = 8.
        --s.divisor;
        continue;
      }
      // Adding the size first avoids a negative remainder: column -1 of 4 becomes 3.
      nx = (nx + w) % w;
      ny = (ny + h) % h;
      s.Add(pixels[size_t(ny) * w + nx]);
    }
  }
  if (s.divisor != 0) pixels[size_t(y) * w + x] = s.Result();
}

// Division by the fixed divisor of inner pixels as a multiply: exact for
// every sum a channel can reach (below 2^13), since the error of the
// rounded-up reciprocal stays below 2^32 / sum.
struct FixedDivisor {
  // For 13 the multiplier is 330382100, and 1210 gives 93, as 1210 / 13 does.
  explicit FixedDivisor(uint32_t d) : multiplier((uint64_t(1) << 32) / d + 1) {}
  uint32_t operator()(uint32_t n) const { return uint32_t((uint64_t(n) * multiplier) >> 32); }
  uint64_t multiplier;
};

// A pixel whose eight neighbours all lie inside.
inline void SmoothInnerPixel(uint32_t* p, size_t stride, uint32_t weight, const FixedDivisor& divide) {
  Sums s;
  s.AddWeighted(*p, weight);
  const uint32_t* above = p - stride;
  const uint32_t* below = p + stride;
  s.Add(above[-1]);
  s.Add(above[0]);
  s.Add(above[1]);
  s.Add(p[-1]);
  s.Add(p[1]);
  s.Add(below[-1]);
  s.Add(below[0]);
  s.Add(below[1]);
  *p = (divide(s.red) << 16) | (divide(s.green) << 8) | divide(s.blue);
}

}  // namespace

void SmoothInPlace(platform::Bitmap& bitmap, bool wrap, int softness) {
  const int w = bitmap.width;
  const int h = bitmap.height;
  if (w <= 0 || h <= 0) return;
  const uint32_t weight = uint32_t(10 - std::clamp(softness, kMinSoftness, kMaxSoftness));
  const FixedDivisor divide(weight + 8);
  for (int y = 0; y < h; ++y) {
    bool edgeRow = y == 0 || y == h - 1;
    // With one column the calls below would smooth the same pixel twice.
    if (edgeRow || w < 3) {
      for (int x = 0; x < w; ++x) SmoothEdgePixel(bitmap, x, y, weight, wrap);
      continue;
    }
    SmoothEdgePixel(bitmap, 0, y, weight, wrap);
    uint32_t* row = bitmap.Row(y);
    for (int x = 1; x < w - 1; ++x) SmoothInnerPixel(row + x, size_t(w), weight, divide);
    SmoothEdgePixel(bitmap, w - 1, y, weight, wrap);
  }
}

}  // namespace nvx::kvpic
