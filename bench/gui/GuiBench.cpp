// The GUI's speed on the demo desktop at 800 x 600 with the real engine,
// input devices and GUI device in this process, without frame pacing: one
// RenderFrame at rest and one of the whole demo beside a plain clear of the
// same screen, and
// the input pass of a frame with N raw events queued over the keyboard and
// the mouse, beside the frame alone (the fitted slope is the cost of one event).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "demos/GuiDemo/DemoDesktop.h"
#include "platform/input/RawInput.h"
#include "testing/gui/InstalledGui.h"

namespace {

using nvx::guidemo::DemoDesktop;
using nvx::guidemo::DemoServices;
using DemoHarness = nvx::kvwindows::test::InstalledGui;

struct Bench {
  DemoHarness harness;
  DemoDesktop* demo = nullptr;

  Bench() {
    setenv("NVX_ROOT", NVX_BENCH_ROOT, 0);
    if (!harness.Ready()) return;
    demo = new DemoDesktop(DemoServices{.gui = harness.gui,
                                        .dialogs = harness.dialogs,
                                        .engine = harness.engine,
                                        .keyboard = nullptr,
                                        .print = [](const std::string&) {}});
    if (!demo->Build()) return;
    demo->Show();
  }
};

Bench& Shared() {
  static Bench* bench = new Bench;  // kept for the process: the engine's window thread runs until exit
  return *bench;
}

bool Usable(benchmark::State& state, Bench& b) {
  if (b.demo && b.demo->Desktop()) return true;
  state.SkipWithError(("the GUI did not start: " + b.harness.Printed()).c_str());
  return false;
}

// At rest: nothing changed, so the frame draws nothing.
void BM_DemoDesktopFrame(benchmark::State& state) {
  Bench& b = Shared();
  if (!Usable(state, b)) return;
  IKernel* kernel = b.harness.kernel->Kernel();
  for (auto _ : state) b.harness.guiDevice->RenderFrame(kernel->GetTime());
}
BENCHMARK(BM_DemoDesktopFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole demo drawn again in every frame (a redraw of the desktop asked for).
void BM_DemoDesktopFrameWhole(benchmark::State& state) {
  Bench& b = Shared();
  if (!Usable(state, b)) return;
  IKernel* kernel = b.harness.kernel->Kernel();
  for (auto _ : state) {
    b.harness.gui->RedrawDesktop();
    b.harness.guiDevice->RenderFrame(kernel->GetTime());
  }
}
BENCHMARK(BM_DemoDesktopFrameWhole)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainClear(benchmark::State& state) {
  Bench& b = Shared();
  if (!Usable(state, b)) return;
  const EngineColor black{0, 0, 0, 1};
  for (auto _ : state) {
    b.harness.engine->BeginFrame();
    b.harness.engine->Clear(&black);
    b.harness.engine->EndFrame();
  }
}
BENCHMARK(BM_PlainClear)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// N raw events, half keys (Q down and up) and half mouse moves across the
// desktop, queued before the frame whose input pass takes them all.
void Queue(uint32_t window, int count) {
  using nvx::platform::MouseAction;
  using nvx::platform::MouseButton;
  for (int i = 0; i < count; ++i) {
    if (i % 2) nvx::platform::DeliverRawKey(window, (i / 2) % 2 == 0, "Q");
    else
      nvx::platform::DeliverRawMouse(window, MouseAction::Move, MouseButton::None, 10 + (i * 7) % 780,
                                     10 + (i * 3) % 580);
  }
}

void BM_InputPass(benchmark::State& state) {
  Bench& b = Shared();
  if (!Usable(state, b)) return;
  IKernel* kernel = b.harness.kernel->Kernel();
  const uint32_t window = b.harness.engine->GetWindow();
  const int count = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Queue(window, count);
    const uint32_t now = kernel->GetTime();
    state.ResumeTiming();
    b.harness.guiDevice->RenderFrame(now);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_InputPass)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
