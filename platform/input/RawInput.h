#pragma once
// A top-level window's raw input as one ordered stream: key presses and
// releases by key name, mouse moves and button presses and releases in the
// window's client coordinates, each stamped with the tick count and a serial
// number on arrival. The display back-ends and the automation's raw-input
// steps deliver here, on the same route into the window system.
//
// Key names: "A".."Z", "0".."9", "ESC", "RETURN", "SPACE", "BACKSPACE",
// "TAB", "LEFT", "RIGHT", "UP", "DOWN", "HOME", "END", "DEL", "INS",
// "PGUP", "PGDN", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "LALT", "RALT",
// "F1".."F12", and the punctuation keys by their character: , . - = ; ' / \ [ ] `
#include <cstdint>

#include "platform/display/DisplayBackend.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

enum class RawInputKind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp };

constexpr int kRawKeyNameSize = 12;

struct RawInputEvent {
  RawInputKind kind = RawInputKind::MouseMove;
  char key[kRawKeyNameSize] = {};  // key events
  int x = 0, y = 0;                // mouse events: client coordinates
  int button = 0;                  // mouse button events: 1 left, 2 right, 3 middle
  uint32_t tick = 0;               // TickCount() on arrival
  uint64_t serial = 0;             // arrival order over every window
};

// Called on the delivering thread (the display thread, an automation
// thread), one event at a time in arrival order; it must not block.
using RawInputListener = void (*)(void* context, const RawInputEvent& event);

// Returns an id for RemoveRawInputListener (never 0).
int AddRawInputListener(WindowHandle topLevel, RawInputListener listener, void* context);
// Once it returns, the listener is not called again.
void RemoveRawInputListener(int id);

void DeliverRawInput(WindowHandle topLevel, RawInputEvent event);
void DeliverRawMouse(WindowHandle topLevel, MouseAction action, MouseButton button, int x, int y);
void DeliverRawKey(WindowHandle topLevel, bool down, const char* name);

// A key by name, as from the keyboard: the raw stream gets it, and the
// window system gets its key message with the modifiers held now (for keys
// it has a code for). False for a name that is not a key.
bool DisplayKeyByName(WindowHandle topLevel, bool down, const char* name);

// The window system's key code for a raw key name, 0 for none.
int KeyCodeOfRawName(const char* name);
bool IsRawKeyName(const char* name);

}  // namespace nvx::platform
