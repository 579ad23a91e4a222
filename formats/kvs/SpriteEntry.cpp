/*
 * Reads and writes the fields inside the record's fixed byte array: texts as zero-terminated slots
 * of 32 bytes, numbers with the low byte first.
 */
#include "formats/kvs/SpriteEntry.h"

#include <algorithm>

namespace nvx::kvs {

void SpriteEntry::SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The record holds both x before both y, unlike the order of the arguments.
  SetInt16At(64, x1);
  SetInt16At(66, x2);
  SetInt16At(68, y1);
  SetInt16At(70, y2);
}

std::string_view SpriteEntry::ViewAt(int offset) const {
  const uint8_t* start = bytes_.data() + offset;
  // Without a zero the view ends after 32 bytes.
  const uint8_t* end = std::find(start, start + kSpriteNameSize, uint8_t(0));
  return std::string_view(reinterpret_cast<const char*>(start), size_t(end - start));
}

void SpriteEntry::SetTextAt(int offset, const std::string& text) {
  const size_t length = std::min(text.size(), size_t(kMaxSpriteNameLength));
  std::copy_n(text.begin(), length, bytes_.begin() + offset);
  bytes_[size_t(offset) + length] = 0;
}

void SpriteEntry::SetInt16At(int offset, int16_t value) {
  bytes_[size_t(offset)] = uint8_t(uint16_t(value));
  bytes_[size_t(offset) + 1] = uint8_t(uint16_t(value) >> 8);
}

}  // namespace nvx::kvs
