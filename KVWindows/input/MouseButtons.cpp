// The three mouse buttons: presses and releases to the object under the
// cursor and the focus, double clicks, and the focus moved by button 1.
#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {
namespace {

constexpr int kMouseBindings[kMouseButtons] = {BIND_MOUSE_BUTTON1, BIND_MOUSE_BUTTON2, BIND_MOUSE_BUTTON3};

int MouseButtonOf(const IController* controller, int32_t button) {
  const InputBinding* bindings = Bindings();
  for (int i = 0; i < kMouseButtons; ++i) {
    const InputBinding& binding = bindings[kMouseBindings[i]];
    if (binding.controller && binding.controller == controller && binding.index == button) return i;
  }
  return -1;
}

void Deliver(GuiObject* object, bool up, PointerEvent& pointer) {
  if (object) SendEvent(object, up ? EvMouseUp : EvMouseDown, &pointer);
}

void DeliverDoubleClick(GuiObject* object, PointerEvent& pointer) {
  RestartDoubleClick();
  SendEvent(object, EvMouseUp, &pointer);
  SendEvent(object, EvDoubleClick, &pointer);
}

// A click time of 0 is no click: the release after a restart is a single
// one. Both releases must be on the same object.
bool IsDoubleClick(int button, uint32_t time) {
  const uint32_t last = Pointer().clickTimes[button];
  return last != 0 && time < last + uint32_t(Device().settings.dblClickDelay) &&
         Pointer().clickObjects[button] == HoverObject();
}

void KeepClick(int button, uint32_t time) {
  Pointer().clickTimes[button] = time;
  Pointer().clickObjects[button] = HoverObject();
}

void TakeFirstButton(bool up, uint32_t time, PointerEvent& pointer) {
  GuiObject* hover = HoverObject();
  if (up) {
    if (IsDoubleClick(0, time)) return DeliverDoubleClick(hover, pointer);
    KeepClick(0, time);
    GuiObject* focus = Gui()->GetFocus();
    if (Device().runState == RUN_RUNNING) Deliver(focus ? focus : hover, up, pointer);
    return;
  }
  if (!hover) return;
  if (hover != Gui()->GetFocus()) Gui()->SetFocus(hover);
  GuiObject* focus = Gui()->GetFocus();
  if (focus != hover) Deliver(focus, up, pointer);  // the focus was refused: both hear the press
  Deliver(hover, up, pointer);
}

void TakeOtherButton(int button, bool up, uint32_t time, PointerEvent& pointer) {
  GuiObject* hover = HoverObject();
  if (up && IsDoubleClick(button, time)) return DeliverDoubleClick(hover, pointer);
  if (up) KeepClick(button, time);
  GuiObject* focus = Gui()->GetFocus();
  if (focus != hover) Deliver(focus, up, pointer);
  Deliver(hover, up, pointer);
}

}  // namespace

bool TakeMouseButtonEvent(const IController* controller, int32_t button, bool up, uint32_t time, PointerEvent pointer) {
  const int mouseButton = MouseButtonOf(controller, button);
  if (mouseButton < 0) return false;
  if (!up) ShowFocus(false);  // the pointer is in use again
  pointer.button = mouseButton;
  if (mouseButton == 0) {
    TakeFirstButton(up, time, pointer);
  } else {
    TakeOtherButton(mouseButton, up, time, pointer);
  }
  return true;
}

}  // namespace nvx::kvwindows
