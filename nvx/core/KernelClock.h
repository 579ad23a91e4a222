#pragma once
// The kernel clock behind IKernel slots 22 to 25.
#include <cstdint>

namespace nvx::core {

uint32_t GetTime();
void SetTimeBase(uint32_t unitsPerSecond);
void ResetTime();
uint32_t TickCountToTime(uint32_t tickCount);

// Replaces the platform's counter and tick count (tests); nulls restore them.
using CounterProc = int64_t (*)();
using TickCountProc = uint32_t (*)();
void SetClockSource(CounterProc counter, int64_t frequency, TickCountProc tickCount);

}  // namespace nvx::core
