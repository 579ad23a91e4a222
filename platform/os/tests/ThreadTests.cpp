/*
 * Checks thread start, thread ids and the recursive lock with real threads. Results come back
 * through variables the test reads after a join or, for StartThread, after polling a flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Thread.h"

namespace nvx::platform {
namespace {

struct Probe {
  std::atomic<uint32_t> id{0};
  std::atomic<bool> done{false};
  void* argument = nullptr;
};

// Sets done last, so a test that sees it true may read the other fields, and the probe on its
// stack is not touched afterwards.
unsigned Record(void* argument) {
  auto* probe = static_cast<Probe*>(argument);
  probe->argument = argument;
  probe->id = CurrentThreadId();
  probe->done = true;
  return 5;
}

TEST(OsThread, StartThreadRunsTheRoutineAndReturnsItsId) {
  Probe probe;
  uint32_t id = StartThread(Record, &probe);
  ASSERT_NE(id, 0u);
  while (!probe.done) SleepMilliseconds(1);
  EXPECT_EQ(probe.id.load(), id);
  EXPECT_EQ(probe.argument, &probe);
  EXPECT_NE(id, CurrentThreadId());
  // Id 0 stands for a thread that was not started.
  EXPECT_EQ(StartThread(nullptr, nullptr), 0u);
}

TEST(OsThread, CurrentThreadIdIsStableAndDistinct) {
  uint32_t mine = CurrentThreadId();
  EXPECT_EQ(CurrentThreadId(), mine);
  uint32_t other = 0;
  std::thread([&] { other = CurrentThreadId(); }).join();
  EXPECT_NE(other, mine);
  EXPECT_NE(other, 0u);
}

TEST(OsRecursiveLock, OwnerMayLockAgainOthersWait) {
  RecursiveLock lock;
  lock.Lock();
  EXPECT_TRUE(lock.TryLock());  // Re-entered by its owner.
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = lock.TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
  lock.Unlock();
  std::thread([&] { otherGotIt = lock.TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);  // Still held once.
  lock.Unlock();
  // This thread becomes the owner, so it must unlock before it ends.
  std::thread([&] {
    otherGotIt = lock.TryLock();
    if (otherGotIt) lock.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(OsRecursiveLock, GuardsACounterAcrossThreads) {
  RecursiveLock lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        // Locking twice in each round also tests re-entry under contention; 8 threads times 10000
        // rounds give 80000.
        LockGuard outer(lock);
        LockGuard inner(lock);
        ++counter;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 80000);
}

}  // namespace
}  // namespace nvx::platform
