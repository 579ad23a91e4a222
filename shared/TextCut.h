#pragma once
// Bounded copies into the fixed text fields of the system's records.
#include <cstddef>
#include <cstring>

// Copies length bytes of from into a field of capacity bytes, cutting what
// does not fit, and terminates it.
inline void CopyCut(char* field, size_t capacity, const char* from, size_t length) {
  if (capacity == 0) return;
  if (length > capacity - 1) length = capacity - 1;
  std::memmove(field, from, length);
  field[length] = '\0';
}

inline void CopyCut(char* field, size_t capacity, const char* from) {
  CopyCut(field, capacity, from ? from : "", from ? std::strlen(from) : 0);
}
