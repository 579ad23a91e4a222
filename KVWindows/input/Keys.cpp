// Keys: the modifier keys, a key offered to the focus and its key groups,
// and the repeat of held keys.
#include <algorithm>

#include "KVWindows/dialogs/MessageBox.h"
#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {
namespace {

// The order the modifier bindings are compared in, with the down flag and
// the modifier each one sets.
struct ModifierKey {
  int binding;
  int downFlag;
  int32_t modifier;
};
constexpr ModifierKey kModifierKeys[] = {
    {.binding = BIND_LEFT_ALT, .downFlag = 0, .modifier = MOD_ALT},
    {.binding = BIND_RIGHT_ALT, .downFlag = 1, .modifier = MOD_ALT},
    {.binding = BIND_LEFT_CTRL, .downFlag = 4, .modifier = MOD_CTRL},
    {.binding = BIND_RIGHT_CTRL, .downFlag = 5, .modifier = MOD_CTRL},
    {.binding = BIND_LEFT_SHIFT, .downFlag = 2, .modifier = MOD_SHIFT},
    {.binding = BIND_RIGHT_SHIFT, .downFlag = 3, .modifier = MOD_SHIFT},
};

int32_t ComputeModifiers(const bool* down) {
  int32_t modifiers = 0;
  for (const ModifierKey& key : kModifierKeys)
    if (down[key.downFlag]) modifiers |= key.modifier;
  return modifiers;
}

// A key group and then its children, front to back; true when one handled it.
bool OfferToKeyGroup(GuiObject* group, int32_t code, KeyEvent& key) {
  IGui* gui = Gui();
  if (SendEvent(group, code, &key)) return true;
  for (int32_t i = 0; GuiObject* child = gui->GetChild(group, i); ++i)
    if (SendEvent(child, code, &key)) return true;
  return false;
}

bool IsEscape(const KeyEvent& key) {
  return key.controller && key.controller->FindButton && key.controller->FindButton("ESC") == key.key;
}

void RepeatRow(const ControllerEntry& row, uint32_t time) {
  // A speed below one unit would never pass the time.
  const uint32_t speed = uint32_t(std::max(Device().settings.keyRepeatSpeed, 1));
  for (int32_t button = 0; button < row.repeatCount; ++button) {
    uint32_t& deadline = row.repeatDeadlines[button];
    while (deadline != 0 && deadline < time) {
      KeyEvent key = {.controller = row.controller, .key = button, .modifiers = 0, .offered = 0};
      DispatchKey(EvKeyDown, key);
      deadline += speed;
    }
  }
}

}  // namespace

bool TakeModifierEvent(const IController* controller, int32_t button, bool up) {
  const InputBinding* bindings = Bindings();
  PointerState& state = Pointer();
  for (const ModifierKey& key : kModifierKeys) {
    const InputBinding& binding = bindings[key.binding];
    if (!binding.controller || binding.controller != controller || binding.index != button) continue;
    state.modifierDown[key.downFlag] = !up;
    state.modifiers = ComputeModifiers(state.modifierDown);
    return true;
  }
  return false;
}

int32_t DispatchKey(int32_t code, KeyEvent& key) {
  key.modifiers = Pointer().modifiers;
  return DeliverKey(code, key);
}

int32_t DeliverKey(int32_t code, KeyEvent& key) {
  IGui* gui = Gui();
  // A shown message box takes ESC before anything else, wherever the focus is.
  if (code == EvKeyDown && IsEscape(key) && AnswerFrontMessageBox()) return 1;
  GuiObject* focus = gui->GetFocus();
  if (!focus) return 0;
  key.offered = 0;
  if (SendEvent(focus, code, &key)) return 1;
  key.offered = 1;
  for (GuiObject* object = focus; object; object = gui->GetParent(object))
    if ((gui->GetFlags(object) & GF_KEYGROUP) && OfferToKeyGroup(object, code, key)) return 1;
  // A TAB that no object took moves the focus.
  return TakeFocusKey(code, key) ? 1 : 0;
}

void RepeatKeys(uint32_t time) {
  if (!Gui()->GetFocus()) return;
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i) RepeatRow(rows[i], time);
}

}  // namespace nvx::kvwindows
