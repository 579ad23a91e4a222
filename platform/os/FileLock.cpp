/*
 * Holds an exclusive advisory lock on a file for as long as the descriptor in fd_ stays open, and
 * never waits for another holder.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nvx::platform {

FileLock::Result FileLock::TryTake(const std::string& path, std::string* reason) {
  if (fd_ >= 0) return Result::Taken;
  int fd;
  do {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (reason) *reason = path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    fd_ = fd;
    return Result::Taken;
  }
  // Kept before close, which may change errno.
  int failure = errno;
  ::close(fd);
  if (failure == EWOULDBLOCK) return Result::Busy;
  if (reason) *reason = path + ": " + std::strerror(failure);
  return Result::Failed;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace nvx::platform
