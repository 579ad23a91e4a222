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
#endif

}  // namespace

void BlendRowOver(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i alpha = _mm_srli_epi32(s, 24);
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
    if (mask == 0xFFFF) continue;  // four clear texels leave the frame as it is
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));  // in both halves of its pixel
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i low = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                  _mm_unpacklo_epi32(alpha, alpha));
    const __m128i high = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                   _mm_unpackhi_epi32(alpha, alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(low, high), rgb));
  }
#endif
  for (; i < count; ++i) dst[i] = BlendPixel(dst[i], src[i], src[i] >> 24);
}

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count) {
  // Plain enough for the compiler to vectorise.
  for (int i = 0; i < count; ++i) dst[i] = src[i] & 0xFFFFFF;
}

}  // namespace nvx::drex
