// The object model's layout and one frame of windows through the real
// engine at 800 x 600: a desktop panel with the background picture and two
// framed windows (one inside the other) beside a bare clear of the screen;
// and one window moved among 1,000 objects, where only its subtree is laid
// out again (the "laid out" counter is per move).
#include <benchmark/benchmark.h>

#include "bench/gui/GuiBench.h"
#include "shared/gui/GuiWidgets.h"

using namespace nvx::kvwindows;
using nvx::kvwindows::bench::Bench;
using nvx::kvwindows::bench::Shared;

namespace {

constexpr int kWindows = 10;
constexpr int kItemsPerWindow = 99;

GuiObject* Window(Bench& b, GuiObject* parent, float x, float y, float width, float height) {
  WindowParams params{kWindowDraggable, 0};
  GuiRect rect{x, y, x + width - 1, y + height - 1};
  return b.gui->CreateObject(GUI_WINDOW, parent, &rect, &params);
}

void BM_ClearScreen(benchmark::State& state) {
  Bench& b = Shared();
  const EngineColor black{0, 0, 0, 1};
  for (auto _ : state) {
    b.engine->BeginFrame();
    b.engine->Clear(&black);
    b.engine->EndFrame();
  }
}
BENCHMARK(BM_ClearScreen)->Unit(benchmark::kMicrosecond);

void BM_WindowsFrame(benchmark::State& state) {
  Bench& b = Shared();
  b.LoadSchemeSprites();
  LoadedScheme().background = static_cast<int16_t>(b.engine->LoadPicture("BACKGROUND"));
  PanelParams panelParams{0, 1, -1};
  GuiRect screen{0, 0, 799, 599};
  GuiObject* panel = b.gui->CreateObject(GUI_PANEL, b.desktop, &screen, &panelParams);
  GuiObject* outer = Window(b, panel, 60, 60, 420, 320);
  Window(b, outer, 40, 40, 200, 150);
  for (auto _ : state) b.Frame();
  b.gui->DestroyObject(panel);
}
BENCHMARK(BM_WindowsFrame)->Unit(benchmark::kMicrosecond);

void BM_MoveOneWindowAmongAThousand(benchmark::State& state) {
  Bench& b = Shared();
  PanelParams itemParams{1, 0, -1};
  GuiObject* windows[kWindows];
  for (int w = 0; w < kWindows; ++w) {
    windows[w] = Window(b, b.desktop, 10.0f + 20 * w, 10, 300, 300);
    for (int i = 0; i < kItemsPerWindow; ++i) {
      GuiRect rect{float(i % 10) * 20, float(i / 10) * 20, float(i % 10) * 20 + 15, float(i / 10) * 20 + 15};
      b.gui->CreateObject(GUI_PANEL, windows[w], &rect, &itemParams);
    }
  }
  Layout(b.desktop);
  const uint64_t before = LayoutPasses();
  float x = 10;
  for (auto _ : state) {
    x = x > 300 ? 10 : x + 1;
    b.gui->SetX(windows[3], x);
    Layout(windows[3]);
  }
  state.counters["laid out"] = double(LayoutPasses() - before) / double(state.iterations());
  for (GuiObject* window : windows) b.gui->DestroyObject(window);
}
BENCHMARK(BM_MoveOneWindowAmongAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
