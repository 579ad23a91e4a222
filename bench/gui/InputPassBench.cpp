// One input pass over N queued events from two controllers (keys for the
// focus object from the keyboard, motion and clicks from the mouse), on the
// recording devices and the real object model; the time per pass should
// grow linearly with N.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ConfigFile.h"
#include "testing/MemoryFileSystem.h"

using namespace nvx::kvwindows;
using test::RecordingClass;
using test::RecordingController;

namespace {

// The part before each dot is a controller name and the part after it a button or axis, so these
// must match the names InputBench passes to SetName, SetButtons and SetAxes.
const char* const kIni =
    "[Controller]\nKeyboard = \"Keys\"\nMouse = \"Mice\"\n"
    "[Binding]\nMouseXAxis = \"Mice.X\"\nMouseYAxis = \"Mice.Y\"\nMouseButton1 = \"Mice.B1\"\n"
    "MouseButton2 = \"Mice.B2\"\nLeftAlt = \"Keys.LALT\"\nRightAlt = \"Keys.RALT\"\nLeftShift = \"Keys.LSHIFT\"\n"
    "RightShift = \"Keys.RSHIFT\"\nLeftCtrl = \"Keys.LCTRL\"\nRightCtrl = \"Keys.RCTRL\"\n";

struct InputBench {
  ConfigFile config;
  IGui* gui = nullptr;
  uint32_t time = 1;

  InputBench() {
    test::StartTestGui();
    RecordingController::Get(0).SetName("Keys");
    // Button 0, "A", is the key that Queue sends; kIni binds nothing to it, unlike the six
    // modifier keys after it.
    RecordingController::Get(0).SetButtons({"A", "LALT", "RALT", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL"}, "a");
    RecordingController::Get(1).SetName("Mice");
    RecordingController::Get(1).SetAxes({"X", "Y"}, 0);
    RecordingController::Get(1).SetButtons({"B1", "B2"});
    const std::string text = kIni;
    nvx::test::MemoryFileSystem::Bytes("KVWindows.ini") = std::vector<uint8_t>(text.begin(), text.end());
    config.Open(test::TestKernel(), "KVWindows.ini");
    // Device() holds a pointer to this member, so the destructor sets it back to null before
    // config is destroyed.
    Device().config = &config;
    LoadControllers();
    ReadBindings();
    gui = Gui();
    GuiRect screen{0, 0, 799, 599};
    GuiObject* desktop = gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New("desk"), nullptr, &screen,
                                                 nullptr);
    gui->SetDesktop(desktop);
    for (int i = 0; i < 20; ++i) {
      // Columns with gaps between them: x runs from 0 to 30, 40 to 70 and so on up to 760 to 790,
      // inside the screen's right edge at 799.
      GuiRect rect{float(i * 40), 100, float(i * 40 + 30), 400};
      gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New("o"), desktop, &rect, nullptr);
    }
    gui->SetFocus(gui->GetChild(desktop, 0));
  }
  ~InputBench() {
    ReleaseControllers();
    config.Close();
    Device().config = nullptr;
    test::StopTestGui();
  }

  // Half the events from each controller, interleaved in time.
  void Queue(int events) {
    for (int i = 0; i < events / 2; ++i) {
      RecordingController::Get(0).QueueButton(0, i % 2 == 1, time);
      // The position stays within 0 to 799 and changes in every round: 0, 37, 74, and at i = 22
      // the product 814 wraps to 14.
      RecordingController::Get(1).QueueAxis(0, float((i * 37) % 800), time);
      // The time moves on after the round's last event, so a round shares one stamp and InputPass
      // is later given a time one past the newest stamp.
      RecordingController::Get(1).QueueButton(1, i % 2 == 1, time++);
    }
  }
};

void BM_InputPass(benchmark::State& state) {
  InputBench bench;
  const int events = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so the log of one pass does not pile up on the next.
    RecordingClass::ClearLog();
    bench.Queue(events);
    state.ResumeTiming();
    InputPass(bench.time);
  }
  state.SetComplexityN(events);
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_InputPass)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
