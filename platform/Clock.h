#pragma once
// The monotonic high-resolution counter, the millisecond tick count and
// the local wall-clock time.
#include <cstdint>
#include <ctime>

namespace nvx::platform {
int64_t ReadCounter();       // Monotonic, in counter ticks.
int64_t CounterFrequency();  // Counter ticks per second.
uint32_t TickCount();        // Milliseconds since an arbitrary start; wraps.
std::tm LocalTimeNow();      // The wall-clock time in the local time zone.
}  // namespace nvx::platform
