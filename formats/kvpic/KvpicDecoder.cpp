#include "formats/kvpic/KvpicDecoder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/LittleEndian.h"

namespace nvx::kvpic {
namespace {

using formats::Le16;
using formats::Le32;

constexpr char kMagic[8] = {'K', '.', 'V', '.', 'P', 'I', 'C', 'T'};
constexpr size_t kFixedHead = 42;  // magic to the blue mask
constexpr uint32_t kMaxImages = 5;

bool Fail(std::string* error, const char* why, Texture& out) {
  out = Texture{};
  if (error) *error = why;
  return false;
}

// Pixel bytes are red, green, blue, alpha; a pixel read as a little-endian
// word only needs red and blue swapped (and alpha set where there is none).
void DecodeLevel(const uint8_t* bytes, bool hasAlpha, TextureLevel& level) {
  const size_t count = size_t(level.width) * size_t(level.height);
  level.pixels.resize(count);
  uint32_t* out = level.pixels.data();
  const uint32_t alphaFill = hasAlpha ? 0u : 0xFF000000u;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i greenAlpha = _mm_set1_epi32(int(0xFF00FF00u));
  const __m128i fill = _mm_set1_epi32(int(alphaFill));
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i * 4));
    const __m128i redBlue = _mm_andnot_si128(greenAlpha, x);
    const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
    const __m128i pixel = _mm_or_si128(_mm_or_si128(_mm_and_si128(x, greenAlpha), swapped), fill);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixel);
  }
#endif
  for (; i < count; ++i) {
    const uint8_t* b = bytes + i * 4;
    const uint32_t alpha = hasAlpha ? b[3] : 0xFF;
    out[i] = alpha << 24 | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
  }
}

}  // namespace

bool DecodeKvpic(const uint8_t* data, size_t size, Texture& out, std::string* error) {
  out = Texture{};
  if (size < kFixedHead || std::memcmp(data, kMagic, 8) != 0) return Fail(error, "not a KVPIC picture", out);
  const uint32_t count = Le32(data + 16);
  const uint32_t bits = Le32(data + 22);
  const uint32_t channels = Le32(data + 26);
  if (count < 1 || count > kMaxImages) return Fail(error, "the picture names no image or too many", out);
  if (bits != 32 || (channels != 7 && channels != 15)) return Fail(error, "the picture is not 32-bit", out);
  out.hasAlpha = channels == 15;
  size_t pos = kFixedHead + (out.hasAlpha ? 4 : 0);
  if (size < pos + size_t(count) * 8 + 4) return Fail(error, "the picture ends inside its head", out);
  size_t total = 0;
  out.levels.resize(count);
  for (TextureLevel& level : out.levels) {
    const uint32_t w = Le32(data + pos), h = Le32(data + pos + 4);
    pos += 8;
    if (w < 1 || h < 1 || w > uint32_t(kMaxTextureSide) || h > uint32_t(kMaxTextureSide))
      return Fail(error, "an image of the picture has a size out of range", out);
    level.width = int(w);
    level.height = int(h);
    total += size_t(w) * h;
  }
  pos += 4;
  if (total > kMaxTexturePixels) return Fail(error, "the picture is too large", out);
  if (size - pos < total * 4) return Fail(error, "the picture ends inside its pixels", out);
  for (TextureLevel& level : out.levels) {
    DecodeLevel(data + pos, out.hasAlpha, level);
    pos += size_t(level.width) * size_t(level.height) * 4;
  }
  return true;
}

}  // namespace nvx::kvpic
