// The keyboard device: kind 1, started on demand, "Keyboard". It reads the
// raw keys of the engine's window and hands them out as ButtonEvents in
// kernel time; a press with Shift held is reported with the key's shifted
// record, so the character it carries keeps the case typed.
#include <map>
#include <memory>
#include <string>

#include "devices/input/ControllerModule.h"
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

void OnRawInput(void* context, const nvx::platform::RawInputEvent& e);

constexpr char kName[] = "Keyboard";
using Module = nvx::input::ControllerModule<Keyboard, kName, OnRawInput>;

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
  k->state.PushButton(index, !down, Module::kernel->GetTime());
}

}  // namespace

NVX_CONTROLLER_DEVICE(Module)
