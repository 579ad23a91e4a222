/*
 * Reads the monotonic clock as nanoseconds or as milliseconds, and the wall clock as local
 * calendar time.
 */
#include "platform/Clock.h"

#include <time.h>

namespace nvx::platform {

int64_t ReadCounter() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int64_t CounterFrequency() { return 1000000000LL; }

uint32_t TickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // The cast keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
  return static_cast<uint32_t>(ms);
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace nvx::platform
