/*
 * Starts detached threads, reports kernel thread ids, sleeps, and wraps a recursive pthread mutex.
 * A starter and its new thread meet through a heap block: the thread publishes its id there, and
 * the starter waits for that id before it returns.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace nvx::platform {
namespace {

// Shared by the starter and the new thread; the last one to let go frees it,
// since either may still touch it after the other has gone on.
struct StartBlock {
  ThreadProc routine;
  void* argument;
  std::atomic<uint32_t> id{0};
  std::atomic<int> holders{2};
};

void Release(StartBlock* block) {
  if (block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

void* ThreadMain(void* raw) {
  auto* block = static_cast<StartBlock*>(raw);
  // Copied out first, because the block may be gone after Release.
  ThreadProc routine = block->routine;
  void* argument = block->argument;
  block->id.store(CurrentThreadId(), std::memory_order_release);
  block->id.notify_one();
  Release(block);
  routine(argument);
  return nullptr;
}

pthread_mutex_t* Native(unsigned char* storage) { return reinterpret_cast<pthread_mutex_t*>(storage); }

}  // namespace

uint32_t StartThread(ThreadProc routine, void* argument) {
  if (!routine) return 0;
  auto* block = new (std::nothrow) StartBlock{routine, argument};
  if (!block) return 0;
  pthread_t thread;
  if (pthread_create(&thread, nullptr, ThreadMain, block) != 0) {
    // No thread was made to drop the second hold, so the block is freed directly.
    delete block;
    return 0;
  }
  pthread_detach(thread);
  // Sleeps while the id is still 0, which no thread has, so a returned 0 can only mean failure.
  block->id.wait(0, std::memory_order_acquire);
  uint32_t id = block->id.load(std::memory_order_acquire);
  Release(block);
  return id;
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void SleepMilliseconds(uint32_t milliseconds) {
  // 1500 ms becomes 1 s and 500000000 ns.
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // An interrupted sleep leaves the remaining time in left, and the loop sleeps just that.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

static_assert(sizeof(pthread_mutex_t) <= 64);

RecursiveLock::RecursiveLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  // Built in place in storage_, the bytes that Native views as a mutex. The owning thread may lock
  // again and must unlock as often.
  pthread_mutex_init(new (storage_) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(Native(storage_)); }
void RecursiveLock::Lock() { pthread_mutex_lock(Native(storage_)); }
bool RecursiveLock::TryLock() { return pthread_mutex_trylock(Native(storage_)) == 0; }
void RecursiveLock::Unlock() { pthread_mutex_unlock(Native(storage_)); }

}  // namespace nvx::platform
