/*
 * Checks the high-resolution counter and the millisecond tick count against a short sleep, and
 * that the counter does not run backwards.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace nvx::platform {
namespace {

TEST(OsClock, CounterAndTickCountAdvanceWithSleep) {
  EXPECT_GE(CounterFrequency(), 1000000);
  int64_t counterBefore = ReadCounter();
  uint32_t ticksBefore = TickCount();
  SleepMilliseconds(20);
  int64_t elapsed = ReadCounter() - counterBefore;
  EXPECT_GE(elapsed, CounterFrequency() / 50);  // A sleep never ends early.
  // Unsigned subtraction gives the right span even if the tick count wraps during the sleep.
  EXPECT_GE(static_cast<uint32_t>(TickCount() - ticksBefore), 19u);
}

TEST(OsClock, CounterNeverGoesBack) {
  int64_t last = ReadCounter();
  for (int i = 0; i < 10000; ++i) {
    int64_t now = ReadCounter();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace nvx::platform
