#pragma once
// An integer rectangle with inclusive corners, as the engine's float rects
// become when they reach pixels.
#include <algorithm>
#include <cmath>

#include "shared/EngineTypes.h"

namespace nvx::drex {

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;

  bool Empty() const { return x2 < x1 || y2 < y1; }
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  PixelRect Intersect(const PixelRect& o) const {
    return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  }
  // The bounding rect of both; an empty side adds nothing.
  PixelRect Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
  }
  bool Contains(const PixelRect& o) const {
    return o.Empty() || (!Empty() && o.x1 >= x1 && o.y1 >= y1 && o.x2 <= x2 && o.y2 <= y2);
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Coordinates far outside any screen are held to a range ints can carry.
inline int PixelOf(float v) {
  if (!(v > -1.0e8f)) return -100000000;
  if (v > 1.0e8f) return 100000000;
  return int(std::floor(v));
}

inline PixelRect ToPixels(const EngineRect& r) {
  return {PixelOf(std::min(r.x1, r.x2)), PixelOf(std::min(r.y1, r.y2)), PixelOf(std::max(r.x1, r.x2)),
          PixelOf(std::max(r.y1, r.y2))};
}

}  // namespace nvx::drex
