/*
 * Builds the table that gives each letter position its character code, once, on the first call of
 * LetterCodes; later calls return a reference to the same array.
 */
#include "formats/kvbf/LetterOrder.h"

namespace nvx::kvbf {
namespace {

std::array<uint16_t, kLetterCount> MakeCodes() {
  std::array<uint16_t, kLetterCount> codes{};
  int i = 0;
  for (char c = 'a'; c <= 'z'; ++c) codes[size_t(i++)] = uint16_t(c);
  for (char c = 'A'; c <= 'Z'; ++c) codes[size_t(i++)] = uint16_t(c);
  codes[size_t(i++)] = '^';
  for (char c = '1'; c <= '9'; ++c) codes[size_t(i++)] = uint16_t(c);
  codes[size_t(i++)] = '0';
  // Degree, "!", quote, section, then the rest up to sharp s.
  const uint16_t rest[] = {0xB0, '!', '"',  0xA7, '$',  '%',  '&',  '/',  '(',  ')',  '=', '?',
                           '<',  '>', '+',  '*',  '#',  '\'', ',',  ';',  '.',  ':',  '-', '_',
                           '@',  '|', '\\', 0xB2, 0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF};
  // The runs above fill 26 + 26 + 1 + 9 + 1 = 63 places and these 35 fill the rest, so the array's
  // 98 places are used exactly.
  for (uint16_t c : rest) codes[size_t(i++)] = c;
  return codes;
}

}  // namespace

const std::array<uint16_t, kLetterCount>& LetterCodes() {
  static const std::array<uint16_t, kLetterCount> codes = MakeCodes();
  return codes;
}

}  // namespace nvx::kvbf
