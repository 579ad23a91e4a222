#pragma once
// The monotonic high-resolution counter and the millisecond tick count.
#include <cstdint>

namespace nvx::platform {
int64_t ReadCounter();       // Monotonic, in counter ticks.
int64_t CounterFrequency();  // Counter ticks per second.
uint32_t TickCount();        // Milliseconds since an arbitrary start; wraps.
}  // namespace nvx::platform
