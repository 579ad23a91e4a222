// The keys that move the focus: TAB and Shift+TAB that no object took, the
// optional focus bindings of any controller (a pad's d-pad and button), and
// the focus shown while it was last moved that way.
#include <initializer_list>

#include "KVWindows/input/InputState.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {
namespace {

bool IsKey(const KeyEvent& key, const char* name) {
  return key.controller && key.controller->FindButton && key.key >= 0 && key.controller->FindButton(name) == key.key;
}

// The keyboard's key of that name as a key event; no controller when the
// keyboard has none.
KeyEvent KeyboardKey(const char* name) {
  KeyEvent key = {.controller = nullptr, .key = -1, .modifiers = 0, .offered = 0};
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i) {
    IController* controller = rows[i].controller;
    if (rows[i].device != KeyboardDevice() || !controller || !controller->FindButton) continue;
    const int32_t index = controller->FindButton(name);
    if (index >= 0) key = {.controller = controller, .key = index, .modifiers = 0, .offered = 0};
  }
  return key;
}

bool Navigate(bool forward) {
  if (!MoveFocus(forward)) return false;
  ShowFocus(true);
  return true;
}

bool Matches(const InputBinding& binding, const IController* controller, int32_t button) {
  return binding.controller && binding.controller == controller && binding.index == button;
}

// The bound button acts as the keyboard's key: TAB (with Shift for the
// previous object) or RETURN, so that an object that takes those keys
// takes the pad's too.
void ActAsKey(int binding, bool up) {
  const bool press = binding == BIND_FOCUS_PRESS;
  KeyEvent key = KeyboardKey(press ? "RETURN" : "TAB");
  const bool forward = binding == BIND_FOCUS_NEXT;
  GuiObject* focus = Gui()->GetFocus();
  if (press) {
    key.modifiers = ModifierFlags();
    if (key.controller && focus) DeliverKey(up ? EvKeyUp : EvKeyDown, key);
    return;
  }
  key.modifiers = forward ? 0 : MOD_SHIFT;
  if (key.controller && focus) {
    DeliverKey(up ? EvKeyUp : EvKeyDown, key);
  } else if (!up) {
    Navigate(forward);
  }
}

}  // namespace

bool TakeFocusKey(int32_t code, const KeyEvent& key) {
  if (code != EvKeyDown || !IsKey(key, "TAB") || (key.modifiers & (MOD_ALT | MOD_CTRL))) return false;
  return Navigate((key.modifiers & MOD_SHIFT) == 0);
}

bool TakeFocusBinding(const IController* controller, int32_t button, bool up) {
  const InputBinding* bindings = Bindings();
  for (int binding : {BIND_FOCUS_NEXT, BIND_FOCUS_PREVIOUS, BIND_FOCUS_PRESS}) {
    if (!Matches(bindings[binding], controller, button)) continue;
    ActAsKey(binding, up);
    return true;
  }
  return false;
}

bool FocusShown() { return Pointer().focusShown; }

void ShowFocus(bool shown) {
  PointerState& state = Pointer();
  if (state.focusShown == shown) return;
  state.focusShown = shown;
  // The outline comes or goes on an object that changed nothing else.
  if (GuiObject* focus = Gui()->GetFocus()) focus->redrawCount = RedrawCount();
}

}  // namespace nvx::kvwindows
