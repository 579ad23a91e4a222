#pragma once
// The current directory, single-path look-ups and whole-path operations.
#include <cstddef>
#include <cstdint>

namespace nvx::platform {

struct PathInfo {
  bool exists;
  bool isDirectory;
  uint64_t size;
};

bool GetCurrentDirectory(char* buffer, size_t capacity);
bool ChangeDirectory(const char* path);
PathInfo LookupPath(const char* path);
bool MakeDirectory(const char* path);
bool RemoveDirectory(const char* path);                     // Only an empty one.
bool DeleteFile(const char* path);                          // Not a directory.
bool RenamePath(const char* oldPath, const char* newPath);  // Never replaces.
bool TruncateFile(const char* path, uint64_t size);         // Cuts an existing file to the size.
// The root folders of the file systems; null past the last one.
const char* DriveRoot(int index);
bool ExecutablePath(char* buffer, size_t capacity);
// The program file another process of this machine runs; false when that cannot be told.
bool ExecutablePathOf(uint32_t processId, char* buffer, size_t capacity);

// Copies path with every "\" turned into "/"; false when it does not fit.
bool ToNativePath(const char* path, char* out, size_t capacity);

}  // namespace nvx::platform
