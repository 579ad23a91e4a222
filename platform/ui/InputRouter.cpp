// Input reported by the display back-end, queued for the top-level window
// and routed on its thread to the window under the mouse (or holding the
// capture) and to the focus.
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/Thread.h"
#include "platform/display/DisplayBackend.h"
#include "platform/input/RawInput.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {

namespace {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

struct LastClick {
  WindowHandle window = kNoWindow;
  MouseButton button = MouseButton::None;
  Point at;
  uint32_t time = 0;  // message time of the press
};
std::mutex gClickMutex;  // guards gLastClick
LastClick gLastClick;
std::atomic<int> gHeldButtons{0};  // mousekey:: bits of the buttons down now

int ButtonBit(MouseButton button) {
  return button == MouseButton::Left     ? mousekey::kLeft
         : button == MouseButton::Right  ? mousekey::kRight
         : button == MouseButton::Middle ? mousekey::kMiddle
                                         : 0;
}

// Called when the event is reported, not when it is read, so each queued event keeps the button
// state of its own moment. A press includes its own button and a release leaves it out: letting go
// of left while right is held gives kRight.
int MouseKeys(MouseButton button, MouseAction action, int modifiers) {
  if (action == MouseAction::Down || action == MouseAction::DoubleClick) gHeldButtons |= ButtonBit(button);
  if (action == MouseAction::Up) gHeldButtons &= ~ButtonBit(button);
  int keys = gHeldButtons.load();
  if (modifiers & keymod::kShift) keys |= mousekey::kShift;
  if (modifiers & keymod::kControl) keys |= mousekey::kControl;
  return keys;
}

uint32_t ButtonCode(MouseAction action, MouseButton button) {
  bool down = action != MouseAction::Up;
  switch (button) {
    case MouseButton::Left:
      // Only the left button has a double-click code here; for right and middle a DoubleClick
      // counts as down and gives the plain press.
      return action == MouseAction::DoubleClick ? msg::kLeftDoubleClick : down ? msg::kLeftDown : msg::kLeftUp;
    case MouseButton::Right: return down ? msg::kRightDown : msg::kRightUp;
    case MouseButton::Middle: return down ? msg::kMiddleDown : msg::kMiddleUp;
    default: return msg::kMouseMove;
  }
}

bool WantsDoubleClicks(WindowHandle w) {
  return WithWindow(w, false, [](Window& win) { return (win.cls->Styles() & classstyle::kDoubleClicks) != 0; });
}

// A second press close in time and place becomes a double click.
MouseAction DetectDoubleClick(WindowHandle target, MouseAction action, MouseButton button, Point screen, uint32_t time,
                              bool remember) {
  std::lock_guard lock(gClickMutex);
  if (action != MouseAction::Down) return action;
  // The unsigned difference stays right when the 32-bit time wraps: 0x10 - 0xFFFFFFF0 is 0x20, so
  // 32 ms. The limits are inclusive: a press at (100, 100) and one 500 ms later at (104, 96)
  // match, but x = 105 does not.
  bool twice = gLastClick.window == target && gLastClick.button == button && time - gLastClick.time <= kDoubleClickMs &&
               std::abs(gLastClick.at.x - screen.x) <= kDoubleClickDistance &&
               std::abs(gLastClick.at.y - screen.y) <= kDoubleClickDistance;
  // A completed pair clears the record, so a third quick press starts a new pair instead of making
  // another double click. A peek passes remember as false and leaves the record alone, so the read
  // that removes the message can still find the first press.
  if (remember) gLastClick = twice ? LastClick{} : LastClick{target, button, screen, time};
  return twice && WantsDoubleClicks(target) ? MouseAction::DoubleClick : action;
}

bool AcceptsMouse(WindowHandle w) {
  return WithWindow(w, false, [](Window& win) { return WindowTable::IsReallyEnabled(win); });
}

WindowHandle PointerTarget(WindowHandle topLevel, Point at) {
  WindowHandle capture = GetCapture();
  // The capture counts only for input reported by its own top-level window; otherwise the window
  // under the point is looked up.
  WindowHandle target = capture && GetTopLevel(capture) == topLevel ? capture : WindowFromPoint(topLevel, at);
  return target && AcceptsMouse(target) ? target : kNoWindow;
}

Message PointerMessage(WindowHandle target, const PointerInput& in, Point screen, MouseAction action, uint32_t time) {
  // Wheel messages keep screen coordinates and put the delta in the high half of wparam; the other
  // codes carry client coordinates of the target.
  if (action == MouseAction::Wheel) {
    return Message{target, msg::kMouseWheel, WParam(MakeParam(in.keys, in.wheelDelta)), MakeParam(screen.x, screen.y),
                   time};
  }
  Point local = ScreenToClient(target, screen);
  uint32_t code = action == MouseAction::Move ? msg::kMouseMove : ButtonCode(action, in.button);
  return Message{target, code, WParam(in.keys), MakeParam(local.x, local.y), time};
}

}  // namespace

bool RoutePointerInput(Message& message, const PointerInput& pointer, bool remove) {
  WindowHandle topLevel = message.window;
  WindowHandle target = PointerTarget(topLevel, pointer.at);
  if (!target) return false;
  // pointer.at is relative to the top-level window. Going through screen coordinates lets clicks
  // be compared across windows and converted to the target's client area.
  Point screen = ClientToScreen(topLevel, pointer.at);
  MouseAction action = DetectDoubleClick(target, pointer.action, pointer.button, screen, message.time, remove);
  message = PointerMessage(target, pointer, screen, action, message.time);
  // A target on another thread gets the finished message through its own queue, and false tells
  // the caller that this thread has nothing to deliver.
  if (GetWindowThreadId(target) == CurrentThreadId()) return true;
  if (remove) PostMessage(target, message.code, message.wparam, message.lparam);
  return false;
}

bool RouteDropInput(Message& message, const PointerInput& pointer, bool remove) {
  WindowHandle topLevel = message.window;
  // The queued message owns this heap object. It is deleted here if no window takes the files or
  // forwarding fails, and otherwise by DispatchMessage after the window has handled it.
  auto* files = reinterpret_cast<DroppedFiles*>(message.lparam);
  // The window hit may not accept files itself, so the search climbs to the nearest ancestor with
  // kAcceptFiles.
  WindowHandle target = WindowFromPoint(topLevel, pointer.at);
  while (target && !(GetWindowExStyle(target) & exstyle::kAcceptFiles)) target = GetParent(target);
  if (!target) {
    if (remove) delete files;
    return false;
  }
  // Worked out from pointer.at, which is never changed, so routing the same message again does not
  // shift the point twice.
  files->point = ScreenToClient(target, ClientToScreen(topLevel, pointer.at));
  message.window = target;
  if (GetWindowThreadId(target) == CurrentThreadId()) return true;
  if (remove && !PostMessage(target, msg::kDropFiles, 0, message.lparam)) delete files;
  return false;
}

void DisplayMouse(WindowHandle topLevel, MouseAction action, MouseButton button, int x, int y, int modifiers,
                  int wheelDelta) {
  DeliverRawMouse(topLevel, action, button, x, y);
  PointerInput input{action, button, Point{x, y}, MouseKeys(button, action, modifiers), wheelDelta};
  // Code and parameters are placeholders that PointerMessage fills in when the message is read,
  // since the target depends on the capture and windows at that time. The time is taken now, so
  // double clicks are measured between presses, not between reads.
  Message m{topLevel, msg::kMouseMove, 0, 0, uint32_t(MonotonicMilliseconds())};
  PostInput(m, InputRoute::Pointer, input);
}

void DisplayKey(WindowHandle topLevel, bool down, int keyCode, int modifiers) {
  bool alt = (modifiers & keymod::kAlt) != 0;
  uint32_t code = down ? (alt ? msg::kSysKeyDown : msg::kKeyDown) : (alt ? msg::kSysKeyUp : msg::kKeyUp);
  // Addressed to the top-level window for now; RouteKeyboardInput puts in the focused window when
  // the message is read.
  PostInput(Message{topLevel, code, WParam(keyCode), modifiers, uint32_t(MonotonicMilliseconds())}, InputRoute::Focus);
}

void DisplayChar(WindowHandle topLevel, uint32_t codepoint, int modifiers) {
  PostInput(Message{topLevel, msg::kChar, WParam(codepoint), modifiers, uint32_t(MonotonicMilliseconds())},
            InputRoute::Focus);
}

void DisplayUserMoveSize(WindowHandle topLevel, const Rect& r) {
  PostMessage(topLevel, privmsg::kUserMoveSize, WParam(MakeParam(r.left, r.top)), MakeParam(r.Width(), r.Height()));
}

void DisplayCloseRequest(WindowHandle topLevel) {
  if (IsWindowEnabled(topLevel)) PostMessage(topLevel, msg::kClose);
}

void DisplayActivate(WindowHandle topLevel, bool active) { PostMessage(topLevel, privmsg::kActivate, active ? 1 : 0); }

void DisplayDropFiles(WindowHandle topLevel, const std::vector<std::string>& paths, int x, int y) {
  auto* files = new DroppedFiles{paths, Point{x, y}};
  Message m{topLevel, msg::kDropFiles, 0, LParam(files), uint32_t(MonotonicMilliseconds())};
  // A successful post hands files over to the queue; after a failed one it still belongs to this
  // function.
  if (!PostInput(m, InputRoute::Drop, PointerInput{.at = Point{x, y}})) delete files;
}

void DisplayRepaint(WindowHandle topLevel) { PostMessage(topLevel, privmsg::kRepaintAll); }

}  // namespace nvx::platform
