/*
 * Stamps raw key and mouse events and calls the listeners of the window they belong to. Mouse and
 * key deliveries build an event and pass it to DeliverRawInput, which numbers it and runs the
 * listeners under one lock. DisplayKeyByName also tracks the held modifiers and sends the key on
 * to the window system.
 */
#include "platform/input/RawInput.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/Keys.h"

namespace nvx::platform {
namespace {

struct Listener {
  int id;
  WindowHandle window;
  RawInputListener call;
  void* context;
};

// Not recursive: a listener that adds, removes or delivers from inside its call would deadlock.
std::mutex gLock;  // guards gListeners and gSerial; held while listeners run, so the order is one
std::vector<Listener> gListeners;
uint64_t gSerial = 0;
int gNextId = 1;
// Atomic because DisplayKeyByName changes and reads it without gLock.
std::atomic<int> gModifiers{0};  // keymod:: bits held, from DisplayKeyByName

int ModifierBit(const char* name) {
  if (!std::strcmp(name, "LSHIFT") || !std::strcmp(name, "RSHIFT")) return keymod::kShift;
  if (!std::strcmp(name, "LCTRL") || !std::strcmp(name, "RCTRL")) return keymod::kControl;
  if (!std::strcmp(name, "LALT") || !std::strcmp(name, "RALT")) return keymod::kAlt;
  return 0;
}

}  // namespace

int AddRawInputListener(WindowHandle topLevel, RawInputListener listener, void* context) {
  std::lock_guard guard(gLock);
  const int id = gNextId++;
  gListeners.push_back({id, topLevel, listener, context});
  return id;
}

void RemoveRawInputListener(int id) {
  // Waits for a delivery in progress, so the listener's context can be freed afterwards.
  std::lock_guard guard(gLock);
  std::erase_if(gListeners, [id](const Listener& l) { return l.id == id; });
}

void DeliverRawInput(WindowHandle topLevel, RawInputEvent event) {
  std::lock_guard guard(gLock);
  event.tick = TickCount();
  // Counts events without a listener too, so a listener may see gaps.
  event.serial = ++gSerial;
  for (const Listener& l : gListeners)
    if (l.window == topLevel) l.call(l.context, event);
}

void DeliverRawMouse(WindowHandle topLevel, MouseAction action, MouseButton button, int x, int y) {
  RawInputEvent event;
  event.x = x;
  event.y = y;
  event.button = button == MouseButton::Left     ? 1
                 : button == MouseButton::Right  ? 2
                 : button == MouseButton::Middle ? 3
                                                 : 0;
  switch (action) {
    case MouseAction::Move: event.kind = RawInputKind::MouseMove; break;
    case MouseAction::Down:
    // The second press of a double click is a press like the first in the raw stream.
    case MouseAction::DoubleClick: event.kind = RawInputKind::MouseDown; break;
    case MouseAction::Up: event.kind = RawInputKind::MouseUp; break;
    // Other actions are dropped before they take a serial number.
    default: return;
  }
  DeliverRawInput(topLevel, event);
}

void DeliverRawKey(WindowHandle topLevel, bool down, const char* name) {
  RawInputEvent event;
  event.kind = down ? RawInputKind::KeyDown : RawInputKind::KeyUp;
  // The array starts zeroed and the last byte is left alone, so the name stays terminated.
  std::strncpy(event.key, name, kRawKeyNameSize - 1);
  DeliverRawInput(topLevel, event);
}

bool DisplayKeyByName(WindowHandle topLevel, bool down, const char* name) {
  if (!IsRawKeyName(name)) return false;
  DeliverRawKey(topLevel, down, name);
  // Before the key message, so pressing LSHIFT arrives with shift already set and releasing it
  // with shift cleared.
  if (int bit = ModifierBit(name)) down ? gModifiers.fetch_or(bit) : gModifiers.fetch_and(~bit);
  if (int code = KeyCodeOfRawName(name)) DisplayKey(topLevel, down, code, gModifiers.load());
  return true;
}

}  // namespace nvx::platform
