/*
 * Builds the archive's file name in the caller's buffer: "data" becomes "data.wad", "a.WAD" stays.
 */
#include "formats/wad/WadPath.h"

#include <cstdio>
#include <cstring>

#include "shared/TextCompare.h"
namespace nvx::wad {

bool CompleteArchivePath(const char* path, char* out, size_t capacity) {
  if (!path || !out || capacity == 0) return false;
  const char* dot = std::strrchr(path, '.');
  bool keep = dot && SameIgnoringCase(dot + 1, "wad");
  int length = std::snprintf(out, capacity, "%s%s", path, keep ? "" : ".wad");
  // snprintf returns the untruncated length, so a result equal to capacity already lacks room for
  // the terminator.
  if (length < 0 || static_cast<size_t>(length) >= capacity) {
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace nvx::wad
