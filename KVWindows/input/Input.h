#pragma once
// Input from the controller devices named in "KVWindows.ini": the
// controller table, the bindings of the mouse axes, mouse buttons and
// modifier keys, the mouse cursor, and the input pass of each frame.
#include "shared/EngineTypes.h"
#include "shared/IComponent.h"
#include "shared/IController.h"
#include "shared/Types.h"
#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

constexpr int kControllerRows = 10;

struct ControllerEntry {
  IDeviceComponent* device;
  IController* controller;
  int32_t readPosition;       // button events consumed in this pass
  uint32_t* repeatDeadlines;  // one per button; 0: not repeating
  int32_t repeatCount;        // buttons the deadlines and the states were made for
  uint8_t* keyStates;         // one per button, in the deadlines' block: kKeyDown, kKeyHeldOver
};

// A button is down; it was down when the last program ended, so its
// release belongs to that program.
constexpr uint8_t kKeyDown = 1, kKeyHeldOver = 2;

struct InputBinding {
  IController* controller;  // null: unset
  int32_t index;            // axis or button index; -1 unset
};

enum BindingName : int {
  BIND_MOUSE_X_AXIS,
  BIND_MOUSE_Y_AXIS,
  BIND_MOUSE_BUTTON1,
  BIND_MOUSE_BUTTON2,
  BIND_MOUSE_BUTTON3,
  BIND_LEFT_ALT,
  BIND_RIGHT_ALT,
  BIND_LEFT_SHIFT,
  BIND_RIGHT_SHIFT,
  BIND_LEFT_CTRL,
  BIND_RIGHT_CTRL,
  // Optional buttons of any controller that act as TAB, Shift+TAB and
  // RETURN for the focus; a missing key leaves them unbound.
  BIND_FOCUS_NEXT,
  BIND_FOCUS_PREVIOUS,
  BIND_FOCUS_PRESS,
  kBindingCount
};
extern const char* const kBindingKeys[kBindingCount];  // "MouseXAxis", ...

// Opens the devices of [Controller]; 0 (with its message) when the folder
// or the keyboard row is missing.
NvxFlag LoadControllers();
void ReleaseControllers();
// The loaded rows, in table order.
ControllerEntry* ControllerRows();
int ControllerCount();
IDeviceComponent* KeyboardDevice();
// IGuiDevice.NextController.
IComponent* NextController(NvxFlag restart);

// Reads [Binding]; 0 (with its message) when a required binding fails.
NvxFlag ReadBindings();
InputBinding* Bindings();  // kBindingCount entries
void ClearBindings();

// The mouse cursor: position, bounds, click times. StartCursor also puts
// every modifier key up and confines the cursor to the engine's screen.
NvxFlag StartCursor();
void StopCursor();
void ConfineCursor(const EngineRect& bounds);
float CursorX();
float CursorY();

// The modifier keys down now (GuiModifiers).
int32_t ModifierFlags();

// Offers the key to the focus object, then to the key groups above it;
// 1 when some object handled it. A TAB key-down that none handled moves
// the focus (MoveFocus) and counts as handled. DispatchKey takes the
// modifier keys down now, DeliverKey those the event carries.
int32_t DispatchKey(int32_t code, KeyEvent& key);
int32_t DeliverKey(int32_t code, KeyEvent& key);

// Gives the focus to the next (or previous) object that takes it, in
// reading order (top to bottom, then left to right) and round, among the
// enabled, visible objects of the modal object while one is shown, else of
// the focus's window (the front-most window with such objects when the
// focus is in none); false when none took it.
bool MoveFocus(bool forward);
// Whether the focus is outlined: from a move by the keyboard or a focus
// binding until the cursor moves or a mouse button is pressed.
bool FocusShown();

// Merges the events of all controllers up to the time and delivers them.
void InputPass(uint32_t time);
// Clears the click times of the three mouse buttons (SetFocus uses it).
void RestartDoubleClick();
// The input state the next program starts from: no click to pair with, no
// key repeating, no modifier key down.
void ResetInput();

}  // namespace nvx::kvwindows
