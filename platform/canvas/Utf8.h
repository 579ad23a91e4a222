#pragma once
// Reading and writing the characters of UTF-8 text. Reading forgives: a byte
// that does not start a valid UTF-8 sequence is taken as a Windows-1252
// character, so 8-bit texts of the tools show correctly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nvx::platform {

// Decodes the next character of text at *pos (advancing it).
uint32_t NextCodepoint(std::string_view text, size_t* pos);

// The UTF-8 bytes of one code point.
std::string EncodeUtf8(uint32_t codepoint);

// The characters of UTF-8 text: the bytes that start a sequence.
size_t CodepointCount(std::string_view text);

// Whether the byte continues a sequence (is not the start of a character).
inline bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace nvx::platform
