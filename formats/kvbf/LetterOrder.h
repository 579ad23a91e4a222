#pragma once
// The fixed order of the 98 letters of a KVBF font, as Windows-1252 codes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace nvx::kvbf {

constexpr int kLetterCount = 98;

const std::array<uint16_t, kLetterCount>& LetterCodes();

}  // namespace nvx::kvbf
