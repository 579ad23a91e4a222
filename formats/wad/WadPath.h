#pragma once
// The archive file-name rule: ".wad" is appended unless the text after the
// last "." is "wad" in any case.
#include <cstddef>

namespace nvx::wad {

// False when the completed name would not fit the 1024-character buffer.
bool CompleteArchivePath(const char* path, char* out, size_t capacity);

}  // namespace nvx::wad
