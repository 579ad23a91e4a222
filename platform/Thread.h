#pragma once
// Threads, re-entrant locks and sleeping.
#include <cstdint>

namespace nvx::platform {

using ThreadProc = unsigned (*)(void* argument);

// Starts a detached thread running routine(argument) and returns its id
// (as CurrentThreadId gives it inside the thread), or 0 on failure.
uint32_t StartThread(ThreadProc routine, void* argument);
uint32_t CurrentThreadId();
void SleepMilliseconds(uint32_t milliseconds);

// A lock the owning thread may take again; each Lock needs its Unlock.
class RecursiveLock {
 public:
  RecursiveLock();
  ~RecursiveLock();
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;
  void Lock();
  bool TryLock();
  void Unlock();

 private:
  alignas(8) unsigned char storage_[64];  // A pthread mutex, kept opaque.
};

class LockGuard {
 public:
  explicit LockGuard(RecursiveLock& lock) : lock_(lock) { lock_.Lock(); }
  ~LockGuard() { lock_.Unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  RecursiveLock& lock_;
};

}  // namespace nvx::platform
