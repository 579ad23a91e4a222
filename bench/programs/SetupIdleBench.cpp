// "nvx Setup" headless for five seconds of wall time with the engine's frame
// pacing on, the setup desktop open and nothing touched: the whole
// process's CPU time over that time. ESC leaves the dialog, which ends the
// program and with it the kernel.
#include <benchmark/benchmark.h>

#include "bench/support/ProgramIdle.h"

namespace {

void BM_IdleCpuOfSetup(benchmark::State& state) {
  nvx::bench::MeasureIdleCpu(state, NVX_BENCH_ROOT, "Setup", "/tmp/nvx-setup-bench-XXXXXX",
                             "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 10 20000\n"
                             "sleep 5000\nkey-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n");
}
BENCHMARK(BM_IdleCpuOfSetup)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
