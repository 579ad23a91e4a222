// The keyboard device: kind 1, started on demand, "Keyboard". It reads the
// raw keys of the engine's window and hands them out as ButtonEvents in
// kernel time; a press with Shift held is reported with the key's shifted
// record, so the character it carries keeps the case typed.
#include <map>
#include <memory>
#include <string>

#include "devices/common/DeviceExport.h"
#include "devices/input/ControllerState.h"
#include "devices/input/EngineLink.h"
#include "devices/input/KeyTable.h"

namespace {

using nvx::input::ControllerState;

struct Keyboard {
  ControllerState state{nvx::input::KeyboardButtons(), {}, 0};
  std::vector<ButtonRecord> buttons = nvx::input::KeyboardButtons();
  nvx::input::EngineLink link;
  // Touched only by the raw input listener, which runs one event at a time.
  bool leftShift = false, rightShift = false;
  std::map<std::string, int32_t> held;  // raw key name -> record index of its press
};

IKernel* g_kernel = nullptr;
std::unique_ptr<Keyboard> g_keyboard;

void OnRawInput(void* context, const nvx::platform::RawInputEvent& e) {
  auto* k = static_cast<Keyboard*>(context);
  const bool down = e.kind == nvx::platform::RawInputKind::KeyDown;
  if (!down && e.kind != nvx::platform::RawInputKind::KeyUp) return;
  const std::string name = e.key;
  if (name == "LSHIFT") k->leftShift = down;
  if (name == "RSHIFT") k->rightShift = down;
  const auto held = k->held.find(name);
  if (down == (held != k->held.end())) return;  // a press while held, or a release of a key never pressed
  const int32_t index = down ? nvx::input::KeyIndex(k->buttons, e.key, k->leftShift || k->rightShift) : held->second;
  if (index < 0) return;
  if (down) k->held[name] = index;
  else k->held.erase(held);
  k->state.PushButton(index, !down, g_kernel->GetTime());
}

const char* Name() { return "Keyboard"; }
const char* Version() { return "1.0"; }
const char* Author() { return "NVX developers"; }
int Level() { return 2; }
int Kind() { return DEVICE_CONTROLLER; }
void* Special();

const IDeviceComponent g_component = {
    .GetName = Name,
    .GetVersion = Version,
    .GetAuthor = Author,
    .Reserved = nullptr,
    .GetLevel = Level,
    .GetKind = Kind,
    .GetSpecialInterface = Special,
    .GetSetupInterface = nullptr,
};

const IController g_table = {
    .IsButtonDown = [](int32_t b) { return NvxFlag(g_keyboard && g_keyboard->state.IsDown(b)); },
    .Update = [](uint32_t t) { if (g_keyboard) g_keyboard->state.Update(t); },
    .GetAxes = [] { return g_keyboard ? g_keyboard->state.Axes() : AxisInfo{0, nullptr, 0}; },
    .GetButtons = [] { return g_keyboard ? g_keyboard->state.Buttons() : ButtonInfo{0, nullptr}; },
    .GetButtonEvents = [] { return g_keyboard ? g_keyboard->state.ButtonEvents() : ButtonEventList{0, nullptr}; },
    .GetAxisEvents = [] { return AxisEventList{0, nullptr}; },
    .FindButton = [](const char* n) { return g_keyboard ? g_keyboard->state.FindButton(n) : -1; },
    .FindAxis = [](const char*) { return int32_t(-1); },
    .GetDevice = [] { return nvx::devices::AsComponent(&g_component); },
};

void* Special() { return const_cast<IController*>(&g_table); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  g_kernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose() { g_keyboard.reset(); }

NVX_EXPORT IComponent* GetInterface() { return g_table.GetDevice(); }

NVX_EXPORT NvxFlag Init() {
  g_keyboard = std::make_unique<Keyboard>();
  if (g_keyboard->link.Open(g_kernel, "Keyboard", OnRawInput, g_keyboard.get())) return 1;
  g_keyboard.reset();
  return 0;
}

NVX_EXPORT NvxFlag Done() {
  if (g_keyboard) g_keyboard->link.Close();
  g_keyboard.reset();
  return 1;
}
