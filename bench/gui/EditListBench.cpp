// The text edit and the list box at the sizes a person may give them:
// typing one character into an edit that holds 100,000 and drawing the
// frame, sorted insertion of 10,000 rows, and one frame of a 10,000-row list
// in a scroll pane, of which only the pane's worth is visible. The frames are
// drawn by the real engine (800 x 600, no pacing) with the installed font.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/gui/GuiBench.h"
#include "shared/gui/GuiWidgets.h"

using namespace nvx::kvwindows;
using nvx::kvwindows::bench::Bench;
using nvx::kvwindows::bench::Shared;

namespace {

// A keyboard with the key typed and the key that moves to the end.
constexpr int32_t kKeyX = 0, kKeyEnd = 1;
IController* Keyboard() {
  auto& keyboard = nvx::kvwindows::test::RecordingController::Get(0);
  keyboard.SetButtons({"X", "END"}, std::string("x\0", 2));
  return keyboard.Table();
}

void BM_EditTypeAndDraw(benchmark::State& state) {
  Bench& b = Shared();
  const std::string text(size_t(state.range(0)), 'w');
  EditParams params{text.c_str(), ALIGN_LEFT, 0, 0, 0, 0, 0};
  GuiRect rect{20, 20, 419, 41};
  GuiObject* edit = b.gui->CreateObject(GUI_EDIT, b.desktop, &rect, &params);
  b.gui->SetFocus(edit);
  KeyEvent end{Keyboard(), kKeyEnd, 0, 0}, x{Keyboard(), kKeyX, 0, 0};
  SendEvent(edit, EvKeyDown, &end);  // typing at the end measures the whole text
  for (auto _ : state) {
    SendEvent(edit, EvKeyDown, &x);
    b.Frame();
  }
  state.counters["length"] = double(std::strlen(static_cast<IEdit*>(b.gui->GetClassI(edit))->GetEditText(edit)));
  b.gui->DestroyObject(edit);
}
BENCHMARK(BM_EditTypeAndDraw)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::vector<std::string> RowTexts(int count) {
  std::mt19937 random(11);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back("Row " + std::to_string(random() % 1000000));
  return texts;
}

void BM_ListSortedInsertion(benchmark::State& state) {
  Bench& b = Shared();
  const std::vector<std::string> texts = RowTexts(int(state.range(0)));
  ListParams params{LIST_ASCENDING, 16, 0, 1};
  GuiRect rect{0, 0, 199, 99};
  for (auto _ : state) {
    GuiObject* list = b.gui->CreateObject(GUI_LIST, b.desktop, &rect, &params);
    auto* table = static_cast<IListBox*>(b.gui->GetClassI(list));
    for (const std::string& text : texts) table->AddItem(list, text.c_str(), -1);
    state.PauseTiming();
    b.gui->DestroyObject(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListSortedInsertion)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListFrame(benchmark::State& state) {
  Bench& b = Shared();
  ListParams params{LIST_ASCENDING, 16, 0, 1};
  GuiRect rect{0, 0, 199, 99};
  GuiObject* list = b.gui->CreateObject(GUI_LIST, nullptr, &rect, &params);
  auto* table = static_cast<IListBox*>(b.gui->GetClassI(list));
  for (const std::string& text : RowTexts(int(state.range(0)))) table->AddItem(list, text.c_str(), -1);
  table->SetSelection(list, 5);
  ScrollPaneParams paneParams{SCROLL_HORIZONTAL | SCROLL_VERTICAL, list, 250, 100.0f};
  GuiRect paneRect{10, 10, 309, 409};
  GuiObject* pane = b.gui->CreateObject(GUI_SCROLL_PANE, b.desktop, &paneRect, &paneParams);
  auto* scroller = static_cast<IScrollPane*>(b.gui->GetClassI(pane));
  for (auto _ : state) {
    scroller->ScrollToY(pane, float((b.time / 8) % 5000) * 30);  // a different part of the list each frame
    b.Frame();
  }
  b.gui->DestroyObject(pane);
}
BENCHMARK(BM_ListFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
