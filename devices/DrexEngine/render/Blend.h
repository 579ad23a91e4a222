#pragma once
// Pixel arithmetic of the renderer: 0x00RRGGBB frame pixels, 0xAARRGGBB
// texture pixels, exact rounding of x * a / 255.
#include <cstdint>

namespace nvx::drex {

inline uint32_t MulDiv255(uint32_t x, uint32_t a) {
  uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// src over dst with alpha a (0..255), each channel rounded.
inline uint32_t BlendPixel(uint32_t dst, uint32_t src, uint32_t a) {
  if (a == 0) return dst;
  if (a == 255) return src & 0xFFFFFF;
  const uint32_t na = 255 - a;
  uint32_t r = MulDiv255((src >> 16) & 0xFF, a) + MulDiv255((dst >> 16) & 0xFF, na);
  uint32_t g = MulDiv255((src >> 8) & 0xFF, a) + MulDiv255((dst >> 8) & 0xFF, na);
  uint32_t b = MulDiv255(src & 0xFF, a) + MulDiv255(dst & 0xFF, na);
  return r << 16 | g << 8 | b;
}

// The texture pixel multiplied by a tint (0xAARRGGBB), channel by channel.
inline uint32_t TintPixel(uint32_t texel, uint32_t tint) {
  uint32_t a = MulDiv255(texel >> 24, tint >> 24);
  if ((texel & 0xFFFFFF) == 0xFFFFFF) return a << 24 | (tint & 0xFFFFFF);  // white letters take the tint as it is
  uint32_t r = MulDiv255((texel >> 16) & 0xFF, (tint >> 16) & 0xFF);
  uint32_t g = MulDiv255((texel >> 8) & 0xFF, (tint >> 8) & 0xFF);
  uint32_t b = MulDiv255(texel & 0xFF, tint & 0xFF);
  return a << 24 | r << 16 | g << 8 | b;
}

inline uint8_t UnitToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also for NaN
  if (v >= 1.0f) return 255;
  return uint8_t(v * 255.0f + 0.5f);
}

}  // namespace nvx::drex
