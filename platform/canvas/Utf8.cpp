/*
 * Decodes UTF-8 one character at a time and encodes single code points. Decoding cannot fail: a
 * sequence that is cut short, overlong, a surrogate or out of range gives its first byte as a
 * Windows-1252 character, and reading resumes at the very next byte.
 */
#include "platform/canvas/Utf8.h"

namespace nvx::platform {
namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; 0 where the byte is unused.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t FromCp1252(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : byte;
  return byte;
}

}  // namespace

// *pos must be below text.size(). It moves past the first byte at once and past the rest only when
// the whole sequence holds.
uint32_t NextCodepoint(std::string_view text, size_t* pos) {
  size_t i = *pos;
  uint8_t b = uint8_t(text[i]);
  *pos = i + 1;
  // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards would exceed 0x10FFFF, so they
  // count as single bytes.
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (extra == 0 || text.size() - i <= size_t(extra)) return FromCp1252(b);
  // Keeps the payload bits of the lead byte: E2 82 AC starts with 2 and grows to 0x82, then
  // 0x20AC.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = uint8_t(text[i + k]);
    if (!IsUtf8Continuation(c)) return FromCp1252(b);
    cp = (cp << 6) | (c & 0x3F);
  }
  // The smallest value that needs each length; E0 80 80 would decode to 0, below 0x800, and is
  // refused.
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return FromCp1252(b);
  *pos = i + 1 + extra;
  return cp;
}

std::string EncodeUtf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

size_t CodepointCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if (!IsUtf8Continuation(c)) ++n;
  return n;
}

}  // namespace nvx::platform
