/*
 * Turns the bytes of a font into a table indexed by character code. The head and the room for all
 * counted letters are checked before the first entry is read. A refusal after the magic matched
 * leaves the fields read so far in the output.
 */
#include "formats/kvbf/KvbfDecoder.h"

#include <cstring>

#include "formats/LittleEndian.h"

namespace nvx::kvbf {
namespace {

using formats::Le16;
using formats::Le32;

constexpr char kMagic[8] = {'K', 'V', 'B', 'M', 'P', 'F', 'N', 'T'};
constexpr size_t kHeadSize = 52;
constexpr size_t kLetterSize = 8;

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool DecodeKvbf(const uint8_t* data, size_t size, FontFile& out, std::string* error) {
  out = FontFile{};
  if (size < kHeadSize || std::memcmp(data, kMagic, 8) != 0) return Fail(error, "not a KVBF font");
  const char* name = reinterpret_cast<const char*>(data + 12);
  // The scan stops after 32 bytes, so a length of 32 means the field holds no terminating zero.
  out.pictureName.assign(name, strnlen(name, 32));
  if (out.pictureName.empty() || out.pictureName.size() == 32) return Fail(error, "the font names no picture");
  const uint16_t count = Le16(data + 44);
  out.spaceWidth = Le16(data + 46);
  out.letterSpacing = Le16(data + 48);
  out.letterHeight = Le16(data + 50);
  if (out.letterHeight == 0) return Fail(error, "the font's letters have no height");
  // Whole entries are counted: 836 bytes have room for (836 - 52) / 8 = 98 letters.
  if ((size - kHeadSize) / kLetterSize < count) return Fail(error, "the font ends inside its letters");
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + kHeadSize + i * kLetterSize;
    const uint16_t code = Le16(entry);
    if (code > 255) continue;
    out.letters[code] = FontLetter{Le16(entry + 2), Le16(entry + 4), Le16(entry + 6), true};
  }
  return true;
}

}  // namespace nvx::kvbf
