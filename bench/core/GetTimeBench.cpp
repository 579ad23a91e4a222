// GetTime is called every frame: one counter read and one division.
#include <benchmark/benchmark.h>

#include "nvx/core/KernelServices.h"
#include "platform/Clock.h"

namespace {

void BM_GetTimeThroughTable(benchmark::State& state) {
  // The table has to be filled before a copy of it is taken.
  nvx::core::InitKernelTable("/", "/");
  IKernel* kernel = nvx::core::NextTableCopy();
  for (auto _ : state) benchmark::DoNotOptimize(kernel->GetTime());
}
BENCHMARK(BM_GetTimeThroughTable);

// The baseline for the benchmark above: the difference between the two is what the call through
// the table and the conversion to a time add.
void BM_PlatformCounterAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nvx::platform::ReadCounter());
}
BENCHMARK(BM_PlatformCounterAlone);

void BM_TickCountToTime(benchmark::State& state) {
  nvx::core::InitKernelTable("/", "/");
  IKernel* kernel = nvx::core::NextTableCopy();
  uint32_t ticks = nvx::platform::TickCount();
  // The argument changes with each call, so the conversion can't be worked out once and reused;
  // the unsigned counter may wrap to 0.
  for (auto _ : state) benchmark::DoNotOptimize(kernel->TickCountToTime(ticks++));
}
BENCHMARK(BM_TickCountToTime);

}  // namespace

BENCHMARK_MAIN();
