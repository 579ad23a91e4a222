#include "nvx/core/FileSystemState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Directory.h"

namespace nvx::core {

FileSystemState& FsState() {
  // Never destroyed: other threads may use the file system while the process ends.
  static auto* state = new FileSystemState;
  return *state;
}

bool RefreshCurrentDir(char* copy, size_t capacity) {
  FileSystemState& state = FsState();
  platform::LockGuard guard(state.lock);
  char now[4096];
  if (!platform::GetCurrentDirectory(now, sizeof now)) return false;
  size_t kept = std::min(std::strlen(now), sizeof state.currentDir - 1);
  std::memcpy(state.currentDir, now, kept);
  state.currentDir[kept] = '\0';
  if (!copy) return true;
  return static_cast<size_t>(std::snprintf(copy, capacity, "%s", now)) < capacity;
}

}  // namespace nvx::core
