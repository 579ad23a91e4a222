#pragma once
// Input from the display is addressed to a top-level window and finds its
// target only when the window's own thread takes it from the queue: it then
// meets the windows as the program has left them (controls made, moved or
// holding the mouse capture since the input arrived), however far the
// program lags behind the user.
#include <cstdint>

#include "platform/canvas/Rect.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

enum class MouseAction { Move, Down, Up, DoubleClick, Wheel };
enum class MouseButton { None, Left, Right, Middle };

enum class InputRoute : uint8_t {
  None,     // the message's window is its target
  Focus,    // keyboard input: to the focus of the top-level window
  Pointer,  // mouse input: to the window holding the capture, else under the pointer
  Drop,     // dropped files: to the innermost window at the drop point that takes them
};

struct PointerInput {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;
  Point at;      // client coordinates of the top-level window
  int keys = 0;  // mousekey:: bits when the event happened
  int wheelDelta = 0;
};

// Queues input for a top-level window (message.window) on its thread.
bool PostInput(const Message& message, InputRoute route, const PointerInput& pointer = {});
// On the owning thread: sends dropped files (message.lparam, a DroppedFiles
// whose point is in the top-level window's client area) to the innermost
// window at that point that accepts files, with the point in its client
// area. False when none does (the files are freed when `remove`) or when
// that window belongs to another thread (passed on there).
bool RouteDropInput(Message& message, const PointerInput& pointer, bool remove);
// Returns when the thread that owns the window has handled everything
// posted or sent to it so far, and what that posted in turn: it has come
// back to its queue and found it empty (a modal loop it entered counts).
// False after timeoutMs, or when the window or its thread is gone. On the
// owning thread itself it returns false at once.
bool WaitUntilHandled(WindowHandle window, int timeoutMs);
// On the owning thread: turns mouse input for message.window (a top-level
// window) into the message for its target. False when no window takes it,
// or when the target belongs to another thread (it is passed on there).
// `remove` false (a peek) leaves the double-click memory alone.
bool RoutePointerInput(Message& message, const PointerInput& pointer, bool remove);

}  // namespace nvx::platform
