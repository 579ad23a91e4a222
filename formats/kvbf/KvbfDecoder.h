#pragma once
// Reading KVBF bitmap fonts from memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nvx::kvbf {

struct FontLetter {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  bool present = false;
};

struct FontFile {
  std::string pictureName;  // the KVPIC in the texture archive
  int spaceWidth = 0;
  int letterSpacing = 0;
  int letterHeight = 0;
  std::array<FontLetter, 256> letters{};  // by Windows-1252 byte
};

// Letters whose code is above 255 are skipped; a later letter of the same
// code replaces an earlier one. On failure *error (may be null) says why.
bool DecodeKvbf(const uint8_t* data, size_t size, FontFile& out, std::string* error);

}  // namespace nvx::kvbf
