// The keyboard device: kind 1, started on demand, "Keyboard". It reads the
// raw keys of the engine's window and hands them out as ButtonEvents in
// kernel time; a press with Shift held is reported with the key's shifted
// record, so the character it carries keeps the case typed.
#include <map>
#include <memory>
#include <string>

#include "devices/common/DeviceExport.h"
#include "devices/input/ControllerState.h"
#include "devices/input/ControllerTable.h"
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

IKernel* gKernel = nullptr;
std::unique_ptr<Keyboard> gKeyboard;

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
  k->state.PushButton(index, !down, gKernel->GetTime());
}

ControllerState* State() { return gKeyboard ? &gKeyboard->state : nullptr; }
void* Special();

constexpr char kName[] = "Keyboard";
constexpr IDeviceComponent gComponent = nvx::devices::DeviceComponent<kName, 2, DEVICE_CONTROLLER, Special>();
constexpr IController gTable = nvx::input::ControllerTable<State, &gComponent>();

void* Special() { return const_cast<IController*>(&gTable); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose() { gKeyboard.reset(); }

NVX_EXPORT IComponent* GetInterface() { return gTable.GetDevice(); }

NVX_EXPORT NvxFlag Init() {
  gKeyboard = std::make_unique<Keyboard>();
  if (gKeyboard->link.Open(gKernel, "Keyboard", OnRawInput, gKeyboard.get())) return 1;
  gKeyboard.reset();
  return 0;
}

NVX_EXPORT NvxFlag Done() {
  if (gKeyboard) gKeyboard->link.Close();
  gKeyboard.reset();
  return 1;
}
