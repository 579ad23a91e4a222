// Placeholder until the input side lands: no controllers, no input.
#include "KVWindows/input/Input.h"

namespace nvx::kvwindows {

const char* const kBindingKeys[kBindingCount] = {
    "MouseXAxis", "MouseYAxis", "MouseButton1", "MouseButton2", "MouseButton3", "LeftAlt",
    "RightAlt",   "LeftShift",  "RightShift",   "LeftCtrl",     "RightCtrl",
};

namespace {
// Zero-initialised, so each controller is null, which marks the binding as unset.
InputBinding bindings[kBindingCount];
}  // namespace

// Reports success, so a caller that checks the result carries on without any device.
NvxFlag LoadControllers() { return 1; }
void ReleaseControllers() {}
// Goes with the count of 0: a loop over the rows never touches the null pointer.
ControllerEntry* ControllerRows() { return nullptr; }
int ControllerCount() { return 0; }
IDeviceComponent* KeyboardDevice() { return nullptr; }
IComponent* NextController(NvxFlag) { return nullptr; }
NvxFlag ReadBindings() { return 1; }
// Returns a real array, so callers may index it by BindingName.
InputBinding* Bindings() { return bindings; }
NvxFlag StartCursor() { return 1; }
void StopCursor() {}
void ConfineCursor(const EngineRect&) {}
float CursorX() { return 0.0f; }
float CursorY() { return 0.0f; }
void InputPass(uint32_t) {}
void RestartDoubleClick() {}

}  // namespace nvx::kvwindows
