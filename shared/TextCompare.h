#pragma once
// Comparing texts ignoring the case of the ASCII letters, as the system
// compares folder names and keys, module, device and program names,
// commands and extensions. The order is that of the lower-case letters'
// byte values, like strcmp's.
//
//   if (SameIgnoringCase(extension, "WAD")) ...
//   if (CompareIgnoringCase(command, "RUN ", 4) == 0) ...   // starts with "RUN "
#include <cstddef>

constexpr unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Less than, equal to or greater than 0, like strcmp; at most length bytes.
constexpr int CompareIgnoringCase(const char* a, const char* b, size_t length = static_cast<size_t>(-1)) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char x = LowerAscii(static_cast<unsigned char>(a[i]));
    unsigned char y = LowerAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

constexpr bool SameIgnoringCase(const char* a, const char* b) { return CompareIgnoringCase(a, b) == 0; }
