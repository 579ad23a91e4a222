/*
 * Reads a picture in two steps, a head of at most 90 bytes and then the remaining pixels, and
 * hands the result to a Texture. ReadKvpic does the work for both entry points; DecodeKvpic only
 * wraps a memory block as a reader. The pixels stay in file order until Level is first asked for a
 * level, which converts that level in place.
 */
#include "formats/kvpic/KvpicDecoder.h"

#include <algorithm>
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
// The longest head is 42 + 4 + 5 x 8 + 4 = 90 bytes, with alpha and five size pairs.
constexpr size_t kMaxHead = kFixedHead + 4 + kMaxImages * 8 + 4;

bool Fail(std::string* error, const char* why, Texture& out) {
  out = Texture{};
  if (error) *error = why;
  return false;
}

}  // namespace

// A pixel read as a little-endian word only needs red and blue swapped (and
// alpha set where there is none).
void ConvertPixels(uint32_t* words, size_t count, bool hasAlpha) {
  const uint32_t alphaFill = hasAlpha ? 0u : 0xFF000000u;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i greenAlpha = _mm_set1_epi32(int(0xFF00FF00u));
  const __m128i fill = _mm_set1_epi32(int(alphaFill));
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
    const __m128i redBlue = _mm_andnot_si128(greenAlpha, x);
    // Shifting both ways swaps the two outer channels: 0x00330011 becomes 0x00110033.
    const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
    const __m128i pixel = _mm_or_si128(_mm_or_si128(_mm_and_si128(x, greenAlpha), swapped), fill);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), pixel);
  }
#endif
  // Takes the last one to three words after the four-wide loop, or all of them without SSE2.
  for (; i < count; ++i) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(words + i);
    const uint32_t alpha = hasAlpha ? b[3] : 0xFF;
    words[i] = alpha << 24 | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
  }
}

const TextureLevel& Texture::Level(size_t level) const {
  const TextureLevel& l = levels_[level];
  // Conversion must run once per level, since a second pass would swap red and blue back;
  // call_once also makes concurrent callers wait until the pixels are ready.
  std::call_once(converted_[level], [&] { ConvertPixels(const_cast<uint32_t*>(l.pixels), l.Count(), hasAlpha); });
  return l;
}

void Texture::Assign(bool alpha, std::vector<TextureLevel> sizes, TextureWords words) {
  hasAlpha = alpha;
  levels_ = std::move(sizes);
  words_ = std::move(words);
  converted_ = std::make_unique<std::once_flag[]>(levels_.size());
  size_t at = 0;
  for (TextureLevel& level : levels_) {
    // The levels lie back to back in words_, so the pointers are set after the move and hold as
    // long as words_ keeps its storage.
    level.pixels = words_.data() + at;
    at += level.Count();
  }
}

bool ReadKvpic(size_t size, const ReadNext& read, Texture& out, std::string* error, bool* readFailed) {
  out = Texture{};
  if (readFailed) *readFailed = false;
  uint8_t data[kMaxHead];
  const size_t headBytes = std::min(size, kMaxHead);
  if (headBytes && !read(data, headBytes)) {
    if (readFailed) *readFailed = true;
    return Fail(error, "the picture could not be read", out);
  }
  // The size test comes first: with fewer bytes, data is only partly filled.
  if (size < kFixedHead || std::memcmp(data, kMagic, 8) != 0) return Fail(error, "not a KVPIC picture", out);
  const uint32_t count = Le32(data + 16);
  const uint32_t bits = Le32(data + 22);
  const uint32_t channels = Le32(data + 26);
  if (count < 1 || count > kMaxImages) return Fail(error, "the picture names no image or too many", out);
  if (bits != 32 || (channels != 7 && channels != 15)) return Fail(error, "the picture is not 32-bit", out);
  const bool hasAlpha = channels == 15;
  size_t pos = kFixedHead + (hasAlpha ? 4 : 0);
  if (size < pos + size_t(count) * 8 + 4) return Fail(error, "the picture ends inside its head", out);
  size_t total = 0;
  std::vector<TextureLevel> levels(count);
  for (TextureLevel& level : levels) {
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
  // The head read may already hold the first pixel bytes.
  TextureWords words(total);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(words.data());
  // One image without alpha has its pixels at 54, so up to 36 of the 90 head bytes are already
  // pixels. The limit of total * 4 keeps bytes after the last pixel out.
  const size_t early = std::min(headBytes - pos, total * 4);
  std::memcpy(bytes, data + pos, early);
  if (total * 4 > early && !read(bytes + early, total * 4 - early)) {
    if (readFailed) *readFailed = true;
    return Fail(error, "the picture could not be read", out);
  }
  out.Assign(hasAlpha, std::move(levels), std::move(words));
  return true;
}

bool DecodeKvpic(const uint8_t* data, size_t size, Texture& out, std::string* error) {
  size_t at = 0;
  return ReadKvpic(
      size,
      [&](void* into, size_t count) {
        // No bounds check is needed here: ReadKvpic asks for no more than size bytes in all.
        std::memcpy(into, data + at, count);
        at += count;
        return true;
      },
      out, error);
}

}  // namespace nvx::kvpic
