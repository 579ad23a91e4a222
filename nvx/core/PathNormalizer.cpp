// Turns a path into an absolute one against the current directory. With the
// one root "/" a path that begins with it is already absolute; leading ".."
// components climb from the current directory and stop at the root.
#include <cstring>

#include "nvx/core/FileSystemState.h"
#include "nvx/core/KernelServices.h"
#include "platform/Os.h"
#include "shared/TextCompare.h"

namespace nvx::core {
namespace {

constexpr size_t kWork = 4096;

bool StartsWithDrive(const char* path) {
  for (int i = 0; const char* root = platform::DriveRoot(i); ++i) {
    if (CompareIgnoringCase(path, root, std::strlen(root)) == 0) return true;
  }
  return false;
}

bool IsParentStep(const char* rest) { return rest[0] == '.' && rest[1] == '.' && (rest[2] == '\0' || rest[2] == '/'); }

// Cuts base at its last "/"; the root stays the root.
bool ClimbOne(char* base) {
  char* cut = std::strrchr(base, '/');
  if (!cut) return false;
  if (cut == base) {
    base[1] = '\0';
  } else {
    *cut = '\0';
  }
  return true;
}

bool Resolve(const char* work, char* base) {
  const char* rest = work;
  while (IsParentStep(rest)) {
    if (!ClimbOne(base)) return false;
    rest += rest[2] == '/' ? 3 : 2;
  }
  if (!*rest) return true;
  size_t length = std::strlen(base);
  bool needsSeparator = length == 0 || base[length - 1] != '/';
  if (length + needsSeparator + std::strlen(rest) >= kWork) return false;
  if (needsSeparator) base[length++] = '/';
  std::strcpy(base + length, rest);
  return true;
}

}  // namespace

bool NormalizePath(char* path, size_t capacity) {
  if (!path || capacity == 0 || strnlen(path, capacity) >= capacity) return false;
  char work[kWork];
  char base[kWork];
  if (!platform::ToNativePath(path, work, sizeof work)) return false;
  if (!RefreshCurrentDir(base, sizeof base)) return false;
  const char* result = base;
  if (StartsWithDrive(work)) {
    result = work;
  } else if (!Resolve(work, base)) {
    return false;
  }
  size_t length = std::strlen(result);
  if (length >= capacity) return false;
  std::memcpy(path, result, length + 1);
  return true;
}

}  // namespace nvx::core
