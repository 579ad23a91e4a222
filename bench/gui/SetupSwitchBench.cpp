// Switching the setup dialog between two components whose pages have 20
// rows each (check boxes, choices with combo boxes, numbers with sliders
// and pairs with edit fields): the old page freed, the new one built, and
// the next frame drawn by the real engine (800 x 600, no pacing).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "KVWindows/dialogs/Dialogs.h"
#include "Setup/SetupDesktop.h"
#include "Setup/SetupModule.h"
#include "Setup/SetupPage.h"
#include "bench/gui/GuiBench.h"
#include "shared/ItemList.h"
#include "shared/gui/GuiWidgets.h"

using namespace nvx::kvwindows;

namespace {

constexpr int kRows = 20;

// The entries point into names and values, and the list is given addresses inside entries. None of
// the three vectors may grow once Build has set these pointers, and Build may run only once per
// component, since a second run would append to the same vectors.
struct Component {
  std::vector<std::string> names;
  std::vector<std::vector<char>> values;
  std::vector<SetupEntry> entries;
  ItemList list{};

  void Build(IKernel* kernel, const char* title) {
    const char* heading[] = {"System", title, "A component with twenty settings."};
    const int32_t headingKinds[] = {SE_GROUP, SE_TITLE, SE_DESCRIPTION};
    for (int i = 0; i < 3; ++i) Add("", heading[i], headingKinds[i]);
    for (int i = 0; i < kRows; ++i) {
      const std::string name = std::string(title) + " setting " + std::to_string(i);
      // The four kinds take turns, so 20 rows give five of each; row 5, for example, is a choice.
      switch (i % 4) {
        case 0: Add(name, "1", SE_CHECK); break;
        case 1: Add(name, "1|Low|Medium|High|", SE_CHOICE); break;
        case 2: Add(name, "50|0|5|100", SE_NUMBER); break;
        default: Add(name, "800x600", SE_PAIR); break;
      }
    }
    list.Init(kernel, 0);
    // Pointers are taken in a second pass because push_back can move the elements, and a short
    // string keeps its characters inside the moved object.
    for (size_t i = 0; i < entries.size(); ++i) {
      // The three heading entries come first and have no name; Add still stored an empty one, so
      // index i means the same entry in all three vectors.
      entries[i].name = i < 3 ? nullptr : names[i].c_str();
      entries[i].value = values[i].data();
      list.Add(&entries[i]);
    }
  }
  void Add(const std::string& name, const char* value, int32_t kind) {
    names.push_back(name);
    std::vector<char> buffer(value, value + std::strlen(value) + 1);
    // Pads the value to a fixed writable buffer of 64 bytes. The text with its terminator must
    // fit, or resize would cut the terminator off; "800x600" uses 8 bytes.
    buffer.resize(64, '\0');
    values.push_back(std::move(buffer));
    entries.push_back({nullptr, nullptr, kind, 0});
  }
};

Component first, second;
// The lambda can do without a capture because the component is at namespace scope.
ISetup firstTable = {.GetEntries = [] { return &first.list; },
                     .ApplyEntries = [](ItemList*) -> ItemList* { return nullptr; }};
ISetup secondTable = {.GetEntries = [] { return &second.list; },
                      .ApplyEntries = [](ItemList*) -> ItemList* { return nullptr; }};

// Once per process: the benchmark function runs several times.
bench::Bench& Prepared() {
  static bench::Bench& b = []() -> bench::Bench& {
    bench::Bench& shared = bench::Shared();
    shared.LoadSchemeSprites();
    IKernel* kernel = shared.kernel->Kernel();
    shared.kernel->WriteText("System/Config/Setup.ini", "[General]\r\n");
    nvx::setup::OpenModule(kernel);
    first.Build(kernel, "First");
    second.Build(kernel, "Second");
    StartDialogs();
    return shared;
  }();
  return b;
}

void BM_SwitchComponentWithTwentyRows(benchmark::State& state) {
  bench::Bench& b = Prepared();
  nvx::setup::DialogState& dialog = nvx::setup::Dialog();
  dialog.gui = b.gui;
  dialog.dialogs = Dialogs();
  dialog.engine = b.engine;
  dialog.desktop = b.desktop;
  const ScrollPaneParams params{.bars = 3, .content = nullptr, .repeatDelay = 100, .arrowSpeed = 14.0f};
  const GuiRect rect{10, 200, 790, 590};
  dialog.pagePane = b.gui->CreateObject(GUI_SCROLL_PANE, b.desktop, &rect, &params);
  nvx::setup::SetupComponent components[2] = {{nullptr, &firstTable, "First", "", 1},
                                              {nullptr, &secondTable, "Second", "", 2}};
  int n = 0;
  for (auto _ : state) {
    // The index alternates 0, 1, 0, 1, so no iteration selects the component that is already
    // shown.
    nvx::setup::SelectComponent(&components[n++ % 2]);
    b.Frame();
  }
  state.counters["rows"] = dialog.page ? dialog.page->rowCount : 0;
  // The components array is local, so the page is freed, then its pane, and the dialog state is
  // reset before this function returns.
  nvx::setup::FreeCurrentPage();
  b.gui->DestroyObject(dialog.pagePane);
  dialog = nvx::setup::DialogState{};
}
BENCHMARK(BM_SwitchComponentWithTwentyRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
