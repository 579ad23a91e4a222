#pragma once
// An advisory lock on a file, held until Release or the end of the process
// (the system drops it when the process ends, however it ends). The file
// itself stays: removing a lock file while others wait on it would let two
// of them hold "the" lock at once.
#include <string>

namespace nvx::platform {

class FileLock {
 public:
  enum class Result { Taken, Busy, Failed };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting; the file is made (mode 0600) when missing.
  // Busy: another process holds it. Failed: with the reason.
  Result TryTake(const std::string& path, std::string* reason = nullptr);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace nvx::platform
