#pragma once
// Whole rows of blending, the renderer's inner loops: with SSE2 four pixels
// at a time, otherwise pixel by pixel; both give exactly BlendPixel's result.
#include <cstdint>

namespace nvx::drex {

// dst[i] = BlendPixel(dst[i], src[i], src[i] >> 24) for count pixels; the
// frame pixels have no alpha byte.
void BlendRowOver(uint32_t* dst, const uint32_t* src, int count);
// dst[i] = src[i] without its alpha byte.
void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count);
// dst[i] = rgb for count pixels.
void FillRowOpaque(uint32_t* dst, int count, uint32_t rgb);
// dst[i] = BlendPixel(dst[i], rgb, alpha): one colour over count pixels.
void FillRowOver(uint32_t* dst, int count, uint32_t rgb, uint32_t alpha);
// dst[i] = BlendPixel(dst[i], t, t >> 24) with t = TintPixel(src[i], tint).
void TintRowOver(uint32_t* dst, const uint32_t* src, int count, uint32_t tint);

}  // namespace nvx::drex
