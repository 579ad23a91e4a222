// The input pass of a frame: the button events of every controller merged
// by time, the cursor moved between them, the object under the cursor
// followed, and each event taken as modifier, mouse button or key.
#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

struct NextEvent {
  ControllerEntry* row = nullptr;
  ButtonEvent event = {};
};

// The earliest unread button event; on equal times the earlier row.
NextEvent EarliestButtonEvent() {
  NextEvent next;
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i) {
    ControllerEntry& row = rows[i];
    if (!row.controller->GetButtonEvents) continue;
    const ButtonEventList list = row.controller->GetButtonEvents();
    if (!list.events || row.readPosition >= list.count) continue;
    const ButtonEvent candidate = list.events[row.readPosition];
    if (!next.row || candidate.time < next.event.time) next = {.row = &row, .event = candidate};
  }
  return next;
}

GuiObject* Focus() { return Gui()->GetFocus(); }

int32_t CursorOf(GuiObject* object) {
  const GuiClass* guiClass = object->guiClass;
  return guiClass && guiClass->Query ? guiClass->Query(object->classData, QueryCursor) : 0;
}

// The cursor moved: the focus and the object under it hear of it, and the
// focus is no longer outlined (the pointer is in use again).
void FollowCursor(PointerEvent& pointer) {
  ShowFocus(false);
  if (GuiObject* focus = Focus()) SendEvent(focus, EvMouseMove, &pointer);
  GuiObject* hit = HitTest(pointer.x, pointer.y);
  if (hit != HoverObject()) {
    if (GuiObject* old = HoverObject()) {
      SendEvent(old, EvMouseLeave, nullptr);
      hit = HitTest(pointer.x, pointer.y);  // the leave may have changed the tree
    }
    SetHoverObject(hit);
    RestartDoubleClick();
  }
  if (GuiObject* hover = HoverObject()) {
    SelectCursor(CursorOf(hover));
    if (hover != Focus()) SendEvent(hover, EvMouseMove, &pointer);
  }
}

// A button changed the tree or the focus: the object under the cursor may be another.
void RecheckHover(PointerEvent& pointer) {
  GuiObject* hit = HitTest(pointer.x, pointer.y);
  if (hit == HoverObject()) return;
  SetHoverObject(hit);
  RestartDoubleClick();
  if (hit) SendEvent(hit, EvMouseMove, &pointer);
}

void TakeAsKey(const ControllerEntry& row, const ButtonEvent& event) {
  KeyEvent key = {.controller = row.controller, .key = event.button, .modifiers = 0, .offered = 0};
  if (!Focus()) {
    // Without a focus no object hears keys, but TAB gives the focus to the first object.
    key.modifiers = ModifierFlags();
    if (!event.up) TakeFocusKey(EvKeyDown, key);
    return;
  }
  const bool hasDeadline = event.button >= 0 && event.button < row.repeatCount;
  if (event.up) {
    DispatchKey(EvKeyUp, key);
    if (hasDeadline) row.repeatDeadlines[event.button] = 0;
    return;
  }
  if (DispatchKey(EvKeyDown, key) && hasDeadline)
    row.repeatDeadlines[event.button] = event.time + uint32_t(Device().settings.keyRepeatDelay);
}

// The release of a button held while the last program ended is that
// program's (the ESC that ended it must not leave the next one at once).
bool HeldOver(const ControllerEntry& row, const ButtonEvent& event) {
  if (!row.keyStates || event.button < 0 || event.button >= row.repeatCount) return false;
  uint8_t& state = row.keyStates[event.button];
  const bool heldOver = event.up && (state & kKeyHeldOver);
  state = event.up ? 0 : kKeyDown;
  return heldOver;
}

void TakeButtonEvent(const ControllerEntry& row, const ButtonEvent& event, PointerEvent& pointer) {
  const bool up = event.up != 0;
  if (HeldOver(row, event)) return;
  if (TakeModifierEvent(row.controller, event.button, up)) return;
  // While the focus is shown, a button bound to a mouse button and to the
  // focus too (a pad's) acts on the focus.
  if (FocusShown() && TakeFocusBinding(row.controller, event.button, up)) return;
  bool handled = false;
  // A key, a box or a program's end may have changed the tree since the cursor last moved.
  RecheckHover(pointer);
  GuiObject* hover = HoverObject();
  if (hover && (Gui()->GetFlags(hover) & GF_ENABLED)) {
    handled = TakeMouseButtonEvent(row.controller, event.button, up, event.time, pointer);
    RecheckHover(pointer);
  }
  if (!handled) handled = TakeFocusBinding(row.controller, event.button, up);
  if (!handled) TakeAsKey(row, event);
}

}  // namespace

void InputPass(uint32_t time) {
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i) {
    rows[i].readPosition = 0;
    if (rows[i].controller->Update) rows[i].controller->Update(time);
  }
  PointerState& state = Pointer();
  state.xReadPosition = state.yReadPosition = 0;
  float seenX = state.x, seenY = state.y;
  uint32_t current = state.lastInputTime;
  while (current <= time) {
    const NextEvent next = EarliestButtonEvent();
    if (next.row) next.row->readPosition++;
    current = next.row ? next.event.time : time;
    AdvanceCursor(current);
    PointerEvent pointer = {.x = state.x, .y = state.y, .button = 0, .modifiers = state.modifiers};
    if (state.x != seenX || state.y != seenY) {
      seenX = state.x;
      seenY = state.y;
      FollowCursor(pointer);
    }
    if (!next.row) break;
    TakeButtonEvent(*next.row, next.event, pointer);
  }
  RepeatKeys(time);
  state.lastInputTime = time;
}

}  // namespace nvx::kvwindows
