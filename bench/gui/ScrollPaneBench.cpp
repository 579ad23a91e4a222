// A list box of 10,000 rows in a scroll pane with both bars: one frame with
// the pane scrolled to a different part of the list each time, drawn by the
// real engine with the installed look's font and bar sprites. Only the rows
// the pane shows are drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/gui/GuiBench.h"
#include "shared/gui/GuiWidgets.h"

using namespace nvx::kvwindows;
using nvx::kvwindows::bench::Bench;
using nvx::kvwindows::bench::Shared;

namespace {

void BM_ListInScrollPaneFrame(benchmark::State& state) {
  Bench& b = Shared();
  b.LoadSchemeSprites();
  ListParams listParams{LIST_UNSORTED, 16, 0, 1};
  GuiRect rect{0, 0, 199, 99};
  GuiObject* list = b.gui->CreateObject(GUI_LIST, nullptr, &rect, &listParams);
  auto* rows = static_cast<IListBox*>(b.gui->GetClassI(list));
  for (int i = 0; i < state.range(0); ++i) rows->AddItem(list, ("Row number " + std::to_string(i)).c_str(), -1);
  ScrollPaneParams paneParams{SCROLL_HORIZONTAL | SCROLL_VERTICAL, list, 250, 100.0f};
  GuiRect paneRect{20, 20, 259, 419};
  GuiObject* pane = b.gui->CreateObject(GUI_SCROLL_PANE, b.desktop, &paneRect, &paneParams);
  auto* scroll = static_cast<IScrollPane*>(b.gui->GetClassI(pane));
  const float end = b.gui->GetHeight(list);
  float y = 0;
  for (auto _ : state) {
    y = y + 997 > end ? 0 : y + 997;  // a different part of the list each frame
    scroll->ScrollToY(pane, y);
    b.Frame();
  }
  state.counters["rows"] = double(rows->GetItemCount(list));
  state.counters["content height"] = double(end);
  b.gui->DestroyObject(pane);
}
BENCHMARK(BM_ListInScrollPaneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
