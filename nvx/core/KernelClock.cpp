#include "nvx/core/KernelClock.h"

#include <atomic>

#include "platform/Clock.h"

namespace nvx::core {
namespace {

// Relaxed atomics: GetTime stays one counter read and one division, yet a
// SetTimeBase on another thread is no data race.
std::atomic<CounterProc> gCounter{platform::ReadCounter};
std::atomic<TickCountProc> gTickCount{platform::TickCount};
std::atomic<int64_t> gFrequency{1000000000LL};
std::atomic<uint32_t> gUnitsPerSecond{500};
std::atomic<int64_t> gTicksPerUnit{1000000000LL / 500};
std::atomic<int64_t> gCounterAtReset{0};
std::atomic<uint32_t> gTickAtReset{0};

constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

uint32_t GetTime() {
  int64_t elapsed = gCounter.load(kRelaxed)() - gCounterAtReset.load(kRelaxed);
  return static_cast<uint32_t>(elapsed / gTicksPerUnit.load(kRelaxed));
}

// A base of 0 would divide by zero; one finer than the counter is clamped
// to one counter tick per unit.
void SetTimeBase(uint32_t unitsPerSecond) {
  if (unitsPerSecond == 0) return;
  gUnitsPerSecond.store(unitsPerSecond, kRelaxed);
  int64_t ticks = gFrequency.load(kRelaxed) / unitsPerSecond;
  gTicksPerUnit.store(ticks > 0 ? ticks : 1, kRelaxed);
}

void ResetTime() {
  gCounterAtReset.store(gCounter.load(kRelaxed)(), kRelaxed);
  gTickAtReset.store(gTickCount.load(kRelaxed)(), kRelaxed);
}

uint32_t TickCountToTime(uint32_t tickCount) {
  uint32_t elapsed = tickCount - gTickAtReset.load(kRelaxed);
  return elapsed * gUnitsPerSecond.load(kRelaxed) / 1000u;
}

void SetClockSource(CounterProc counter, int64_t frequency, TickCountProc tickCount) {
  gCounter.store(counter ? counter : platform::ReadCounter, kRelaxed);
  gFrequency.store(counter && frequency > 0 ? frequency : platform::CounterFrequency(), kRelaxed);
  gTickCount.store(tickCount ? tickCount : platform::TickCount, kRelaxed);
  SetTimeBase(gUnitsPerSecond.load(kRelaxed));
}

}  // namespace nvx::core
