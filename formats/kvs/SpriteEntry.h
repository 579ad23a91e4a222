#pragma once
// One sprite: the 74-byte record of a KVS file, kept byte for byte so that
// what lies behind a name's terminator survives a load and save.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nvx::kvs {

constexpr int kSpriteRecordSize = 74;
constexpr int kSpriteNameSize = 32;
constexpr int kMaxSpriteNameLength = 31;

class SpriteEntry {
 public:
  using Bytes = std::array<uint8_t, kSpriteRecordSize>;

  SpriteEntry() { bytes_.fill(0); }  // a new sprite starts all zero
  explicit SpriteEntry(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }

  std::string Name() const { return TextAt(0); }
  // The same, read in place: valid while the entry lives and is unchanged.
  std::string_view NameView() const { return ViewAt(0); }
  std::string Texture() const { return TextAt(32); }
  // At most 31 characters are kept; the bytes behind the terminator stay.
  void SetName(const std::string& name) { SetTextAt(0, name); }
  void SetTexture(const std::string& texture) { SetTextAt(32, texture); }

  int16_t X1() const { return Int16At(64); }
  int16_t X2() const { return Int16At(66); }
  int16_t Y1() const { return Int16At(68); }
  int16_t Y2() const { return Int16At(70); }
  uint16_t AlphaBlending() const { return uint16_t(Int16At(72)); }
  void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void SetAlphaBlending(bool on) { SetInt16At(72, on ? 1 : 0); }

 private:
  std::string TextAt(int offset) const { return std::string(ViewAt(offset)); }
  std::string_view ViewAt(int offset) const;
  void SetTextAt(int offset, const std::string& text);
  int16_t Int16At(int offset) const { return int16_t(bytes_[size_t(offset)] | bytes_[size_t(offset) + 1] << 8); }
  void SetInt16At(int offset, int16_t value);

  Bytes bytes_;
};

}  // namespace nvx::kvs
