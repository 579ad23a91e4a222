#include "devices/DrexEngine/render/BlendRows.h"

#include "devices/DrexEngine/render/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nvx::drex {
namespace {

#if defined(__SSE2__)
// MulDiv255 on eight 16-bit lanes: every product and sum stays below 65536.
inline __m128i MulDiv255x8(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels unpacked to 16-bit channels, each channel blended with the
// alpha of its pixel; the sums never pass 255 (BlendPixel's own bound).
inline __m128i BlendHalf(__m128i s, __m128i d, __m128i a) {
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(MulDiv255x8(s, a), MulDiv255x8(d, na));
}

// Four texels over four frame pixels; clear texels leave them as they are.
inline void BlendFour(uint32_t* dst, const uint32_t* src) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  __m128i alpha = _mm_srli_epi32(s, 24);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {  // four solid texels
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(s, rgb));
    return;
  }
  alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));  // in both halves of its pixel
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i low = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                _mm_unpacklo_epi32(alpha, alpha));
  const __m128i high = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                 _mm_unpackhi_epi32(alpha, alpha));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(_mm_packus_epi16(low, high), rgb));
}

// TintPixel is MulDiv255 of each channel with the tint's (white letters
// included: MulDiv255(255, x) is x), and a clear texel blends to nothing.
// Under a solid tint (colour: its channels, for both pixels) four white
// texels are the tint itself with their own alpha, so only the blend is left.
inline void TintFour(uint32_t* dst, const uint32_t* src, __m128i tints, const __m128i* colour) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  __m128i alpha = _mm_srli_epi32(s, 24);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i ones = _mm_set1_epi32(-1);
  if (colour && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, _mm_set1_epi32(int(0xFF000000u))), ones)) == 0xFFFF) {
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i low = BlendHalf(*colour, _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(alpha, alpha));
    const __m128i high = BlendHalf(*colour, _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(alpha, alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                     _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF)));
    return;
  }
  __m128i halves[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i texels = h == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
    const __m128i frame = h == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
    const __m128i tinted = MulDiv255x8(texels, tints);
    // The tinted alpha (lane 3 of each pixel) in all four lanes of its pixel.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
    halves[h] = BlendHalf(tinted, frame, alpha);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                   _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), _mm_set1_epi32(0x00FFFFFF)));
}

// The last one to three pixels of a row go through the four-pixel step on
// copies (clear texels beyond the row), so no pixel past the row is touched
// and every lane's arithmetic is the same as in the row.
template <typename Step>
inline void OnTail(uint32_t* dst, const uint32_t* src, int count, Step step) {
  uint32_t d[4] = {0, 0, 0, 0}, s[4] = {0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    d[i] = dst[i];
    s[i] = src[i];
  }
  step(d, s);
  for (int i = 0; i < count; ++i) dst[i] = d[i];
}
#endif

}  // namespace

void BlendRowOver(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) BlendFour(dst + i, src + i);
#endif
  // Sprite edges are mostly clear or solid, which BlendPixel takes at once.
  for (; i < count; ++i) dst[i] = BlendPixel(dst[i], src[i], src[i] >> 24);
}

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(s, rgb));
  }
#endif
  for (; i < count; ++i) dst[i] = src[i] & 0xFFFFFF;
}

void FillRowOver(uint32_t* dst, int count, uint32_t rgb, uint32_t alpha) {
  int i = 0;
#if defined(__SSE2__)
  if (alpha > 0 && alpha < 255) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i a = _mm_set1_epi16(int16_t(alpha));
    const __m128i na = _mm_set1_epi16(int16_t(255 - alpha));
    // The colour's share is the same for every pixel.
    const __m128i colour = MulDiv255x8(_mm_unpacklo_epi8(_mm_set1_epi32(int(rgb & 0xFFFFFF)), zero), a);
    for (; i + 4 <= count; i += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      const __m128i low = _mm_add_epi16(colour, MulDiv255x8(_mm_unpacklo_epi8(d, zero), na));
      const __m128i high = _mm_add_epi16(colour, MulDiv255x8(_mm_unpackhi_epi8(d, zero), na));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(low, high), mask));
    }
  }
#endif
  for (; i < count; ++i) dst[i] = BlendPixel(dst[i], rgb, alpha);
}

void TintRowOver(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i tints = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), _mm_setzero_si128());  // both pixels' channels
  const __m128i* colour = (tint >> 24) == 255 ? &tints : nullptr;
  for (; i + 4 <= count; i += 4) TintFour(dst + i, src + i, tints, colour);
  if (i < count)
    OnTail(dst + i, src + i, count - i,
           [tints, colour](uint32_t* d, const uint32_t* s) { TintFour(d, s, tints, colour); });
#else
  for (; i < count; ++i) {
    if ((src[i] >> 24) == 0) continue;
    const uint32_t tinted = TintPixel(src[i], tint);
    dst[i] = BlendPixel(dst[i], tinted, tinted >> 24);
  }
#endif
}

void FillRowOpaque(uint32_t* dst, int count, uint32_t rgb) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(int(rgb));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), colour);
#endif
  for (; i < count; ++i) dst[i] = rgb;
}

}  // namespace nvx::drex
