#include "platform/Directory.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nvx::platform {
namespace {

// A path turned native on the stack; ok is false for null or over-long ones.
struct NativePath {
  explicit NativePath(const char* path) : ok(path && ToNativePath(path, text, sizeof text)) {}
  char text[PATH_MAX];
  bool ok;
};

}  // namespace

bool ToNativePath(const char* path, char* out, size_t capacity) {
  if (!path || !out || capacity == 0) return false;
  size_t length = std::strlen(path);
  if (length >= capacity) return false;
  for (size_t i = 0; i <= length; ++i) out[i] = path[i] == '\\' ? '/' : path[i];
  return true;
}

bool GetCurrentDirectory(char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return false;
  return getcwd(buffer, capacity) != nullptr;
}

bool ChangeDirectory(const char* path) {
  NativePath native(path);
  return native.ok && native.text[0] && chdir(native.text) == 0;
}

PathInfo LookupPath(const char* path) {
  NativePath native(path);
  struct stat info;
  if (!native.ok || !native.text[0] || stat(native.text, &info) != 0) return PathInfo{false, false, 0};
  return PathInfo{true, S_ISDIR(info.st_mode), S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size)};
}

bool MakeDirectory(const char* path) {
  NativePath native(path);
  return native.ok && mkdir(native.text, 0777) == 0;
}

bool RemoveDirectory(const char* path) {
  NativePath native(path);
  return native.ok && rmdir(native.text) == 0;
}

bool DeleteFile(const char* path) {
  NativePath native(path);
  return native.ok && unlink(native.text) == 0;
}

bool TruncateFile(const char* path, uint64_t size) {
  NativePath native(path);
  return native.ok && size <= static_cast<uint64_t>(INT64_MAX) && truncate(native.text, static_cast<off_t>(size)) == 0;
}

namespace {

void SyncPath(const char* path, int flags) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The folder's entry for a name lasts once the folder itself is synced.
void SyncFolderOf(const char* path) {
  char folder[PATH_MAX];
  const char* slash = std::strrchr(path, '/');
  if (!slash) return SyncPath(".", O_DIRECTORY);
  size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  SyncPath(folder, O_DIRECTORY);
}

bool RenameNoReplace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse to replace by itself.
  struct stat info;
  if (lstat(to, &info) == 0) return false;
  return rename(from, to) == 0;
}

}  // namespace

// A file written and then renamed into place is how a file is replaced
// safely, so a file takes its new name only with its bytes on the disk, and
// the new name lasts: a power cut leaves the old name or the whole file.
bool RenamePath(const char* oldPath, const char* newPath) {
  NativePath from(oldPath), to(newPath);
  if (!from.ok || !to.ok) return false;
  struct stat info;
  if (lstat(from.text, &info) == 0 && S_ISREG(info.st_mode)) SyncPath(from.text, 0);
  if (!RenameNoReplace(from.text, to.text)) return false;
  SyncFolderOf(to.text);
  return true;
}

const char* DriveRoot(int index) { return index == 0 ? "/" : nullptr; }

namespace {

bool ReadProgramLink(const char* link, char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return false;
  ssize_t length = readlink(link, buffer, capacity - 1);
  if (length <= 0 || static_cast<size_t>(length) >= capacity - 1) return false;
  buffer[length] = '\0';
  return true;
}

}  // namespace

bool ExecutablePath(char* buffer, size_t capacity) { return ReadProgramLink("/proc/self/exe", buffer, capacity); }

bool ExecutablePathOf(uint32_t processId, char* buffer, size_t capacity) {
  char link[64];
  snprintf(link, sizeof link, "/proc/%u/exe", processId);
  return ReadProgramLink(link, buffer, capacity);
}

}  // namespace nvx::platform
