// The engine's speed on the installed look at 800 x 600: a full demo-like
// frame (background picture stretched over the screen, 100 blended sprites,
// 20 lines of text) beside a plain clear, both without frame pacing; the
// idle CPU of "nvx EngineDemo" with pacing on; and whether a key handed to
// the engine's window is in the keyboard's next Update.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/support/ProgramIdle.h"
#include "testing/DeviceTestKernel.h"
#include "platform/input/RawInput.h"
#include "shared/IController.h"
#include "shared/IEngine.h"

namespace fs = std::filesystem;
using nvx::devices::testing::DeviceTestKernel;

namespace {

struct Bench {
  std::unique_ptr<DeviceTestKernel> kernel = std::make_unique<DeviceTestKernel>();
  IEngine* engine = nullptr;
  IController* keyboard = nullptr;
  EngineHandle background = -1, font = -1;
  std::vector<EngineHandle> sprites;

  Bench() {
    fs::copy(fs::path(NVX_BENCH_ROOT) / "Data", kernel->Path("Data"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kernel->WriteText("System/Config/DrexEngine.ini",
                      "[Screen]\nWidth = \"800\"\nHeight = \"600\"\n[Frame]\nRate = \"0\"\n");
    engine = static_cast<IEngine*>(kernel->StartDevice("DrexEngine")->GetSpecialInterface());
    keyboard = static_cast<IController*>(kernel->StartDevice("Keyboard")->GetSpecialInterface());
    background = engine->LoadPicture("BACKGROUND");
    font = engine->LoadFont("Classic");
    const EngineHandle archive = engine->OpenSpriteArchive("Classic");
    for (const char* name : {"ARROW_DOWN_UP", "CHECKBOX_CHECKED", "SLIDER_HOR", "BTN_OK_UP", "BTN_CANCEL_OVER",
                             "FRAME_LEFT_TOP", "CURSOR0_1", "BUTTON_UP_START", "SCROLLBARVER_MID", "BTN_DONE_DOWN"})
      sprites.push_back(engine->LoadSprite(archive, name));
    engine->CloseSpriteArchive(archive);
    engine->SetCursorSprite(sprites[6], 0, 0);
  }
};

Bench& Shared() {
  static Bench* bench = new Bench;  // kept for the process: the engine's window thread runs until exit
  return *bench;
}

void DemoFrame(Bench& b) {
  const EngineColor text{0.95f, 0.96f, 0.98f, 1.0f};
  const EngineRect screen{0, 0, 799, 599};
  b.engine->BeginFrame();
  b.engine->DrawPicture(b.background, &screen, 0);
  for (int i = 0; i < 100; ++i)
    b.engine->DrawSprite(b.sprites[size_t(i) % b.sprites.size()], float(20 + (i % 10) * 76), float(20 + (i / 10) * 34));
  for (int line = 0; line < 20; ++line)
    b.engine->DrawText("The quick brown fox jumps over the lazy dog: 0123456789 ÄÖÜß.", b.font, 40,
                       float(360 + line * 11), &text);
  b.engine->EndFrame();
}

void BM_DemoFrame(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) DemoFrame(b);
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainClear(benchmark::State& state) {
  Bench& b = Shared();
  const EngineColor navy{0, 0, 0.25f, 1};
  for (auto _ : state) {
    b.engine->BeginFrame();
    b.engine->Clear(&navy);
    b.engine->EndFrame();
  }
}
BENCHMARK(BM_PlainClear)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A key down and up handed to the engine's window, then the keyboard's next
// Update at the time of asking: both events must be in it.
void BM_KeyInNextUpdate(benchmark::State& state) {
  Bench& b = Shared();
  const uint32_t window = b.engine->GetWindow();
  IKernel* kernel = b.kernel->Kernel();
  int64_t late = 0;
  for (auto _ : state) {
    nvx::platform::DeliverRawKey(window, true, "Q");
    nvx::platform::DeliverRawKey(window, false, "Q");
    b.keyboard->Update(kernel->GetTime());
    if (b.keyboard->GetButtonEvents().count != 2) ++late;
  }
  state.counters["late_events"] = double(late);
}
BENCHMARK(BM_KeyInNextUpdate)->Unit(benchmark::kMicrosecond);

// "nvx EngineDemo" headless for five seconds of wall time with the pacing
// on: the whole process's CPU time over that time.
void BM_IdleCpuOfEngineDemo(benchmark::State& state) {
  nvx::bench::MeasureIdleCpu(state, NVX_BENCH_ROOT, "EngineDemo", "/tmp/nvx-engine-bench-XXXXXX",
                             "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 10 20000\n"
                             "sleep 5000\nkey-down Drex-Engine ESC\n");
}
BENCHMARK(BM_IdleCpuOfEngineDemo)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
