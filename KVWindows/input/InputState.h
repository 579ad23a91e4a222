#pragma once
// What the input files share: the pointer state of the input pass.
#include "KVWindows/input/Input.h"
#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

constexpr int kMouseButtons = 3;

struct PointerState {
  float x = 0.0f, y = 0.0f;
  EngineRect bounds = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t xReadPosition = 0, yReadPosition = 0;  // axis events consumed in this pass
  uint32_t clickTimes[kMouseButtons] = {};       // last single-click release; 0: none
  GuiObject* clickObjects[kMouseButtons] = {};   // what that release was on (compared, never read)
  uint32_t lastInputTime = 0;
  bool modifierDown[6] = {};  // LeftAlt, RightAlt, LeftShift, RightShift, LeftCtrl, RightCtrl
  int32_t modifiers = 0;      // GuiModifiers
  bool focusShown = false;    // the focus was last moved by keys
};
PointerState& Pointer();

// Moves the cursor by the axis events up to the time.
void AdvanceCursor(uint32_t time);

// The row whose controller is that one, or null.
ControllerEntry* RowOf(const IController* controller);

// Whether the event of that controller and button is a modifier key; then
// its down flag and the modifier set follow it.
bool TakeModifierEvent(const IController* controller, int32_t button, bool up);

// The three mouse buttons; false when the event is none of them.
bool TakeMouseButtonEvent(const IController* controller, int32_t button, bool up, uint32_t time, PointerEvent pointer);

// A TAB key-down (Shift+TAB backwards) moves the focus and shows it; false
// for other keys and when nothing took the focus.
bool TakeFocusKey(int32_t code, const KeyEvent& key);
// Takes the event as the key its focus binding stands for; false when the
// button is no focus binding's.
bool TakeFocusBinding(const IController* controller, int32_t button, bool up);
// Outlines the focus or stops doing so (the focus is drawn again).
void ShowFocus(bool shown);

// Repeats the held keys whose deadline passed, up to the time.
void RepeatKeys(uint32_t time);

}  // namespace nvx::kvwindows
