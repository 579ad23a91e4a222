// The text edit and the list box at the sizes a person may give them:
// typing one character into an edit that holds 100,000 and drawing the
// frame, sorted insertion of 10,000 rows, and one frame of a 10,000-row list
// of which only a screen's worth is visible. The frames are drawn by the
// real engine (800 x 600, no pacing) from the installed look.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/testing/GuiFixture.h"
#include "devices/testing/DeviceTestKernel.h"
#include "shared/gui/GuiWidgets.h"

namespace fs = std::filesystem;
using namespace nvx::kvwindows;
using nvx::devices::testing::DeviceTestKernel;

namespace {

// A desktop that draws nothing and cuts its children to the screen.
const GuiClass kDesktopClass = {
    .Query = [](void*, int32_t code) { return code == QueryClipChildren ? 1 : 0; },
    .GetMargins =
        [](GuiMargins* margins, void*) {
          *margins = GuiMargins{0, 0, 0, 0};
        },
    .Create = [](void*, GuiObject*, const void*) {},
    .Destroy = [](void*) {},
    .Draw = [](const DrawInfo*, void*) {},
    .HandleEvent = [](int32_t, void*, void*) { return 0; },
    .GetClassI = [](void*) -> void* { return nullptr; },
};
int desktopData;

std::unique_ptr<DeviceTestKernel> MakeKernel() {
  setenv("NVX_ROOT", NVX_BENCH_ROOT, 0);  // where the engine and archiver modules are
  setenv("NVX_DISPLAY", "headless", 0);
  return std::make_unique<DeviceTestKernel>();
}

struct Bench {
  std::unique_ptr<DeviceTestKernel> kernel = MakeKernel();
  IEngine* engine = nullptr;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
  uint32_t time = 1000;

  Bench() {
    fs::copy(fs::path(NVX_BENCH_ROOT) / "Data", kernel->Path("Data"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kernel->WriteText("System/Config/DrexEngine.ini",
                      "[Screen]\nWidth = \"800\"\nHeight = \"600\"\n[Frame]\nRate = \"0\"\n");
    engine = static_cast<IEngine*>(kernel->StartDevice("DrexEngine")->GetSpecialInterface());
    nvx::kvwindows::test::StartTestGui();
    // The object model runs on the test kernel; text and frames go to the real engine.
    Device().engine = engine;
    LoadedScheme().font = static_cast<int16_t>(engine->LoadFont("Classic"));
    gui = Gui();
    GuiRect screen{0, 0, 799, 599};
    desktop = gui->CreateCustomObject(&kDesktopClass, &desktopData, nullptr, &screen, nullptr);
    gui->SetDesktop(desktop);
  }

  void Frame() {
    time += 8;
    nvx::kvwindows::test::SetTestTime(time);
    RenderFrame(time);
  }
};

Bench& Shared() {
  static Bench* bench = new Bench;  // kept for the process: the engine's window thread runs until exit
  return *bench;
}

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
  GuiRect rect{10, 10, 209, 109};
  GuiObject* list = b.gui->CreateObject(GUI_LIST, b.desktop, &rect, &params);
  auto* table = static_cast<IListBox*>(b.gui->GetClassI(list));
  for (const std::string& text : RowTexts(int(state.range(0)))) table->AddItem(list, text.c_str(), -1);
  table->SetSelection(list, 5);
  for (auto _ : state) {
    b.gui->SetY(list, -float((b.time / 8) % 5000) * 10);  // a different part of the list each frame
    b.Frame();
  }
  b.gui->DestroyObject(list);
}
BENCHMARK(BM_ListFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
