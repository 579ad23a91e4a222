// Input reported by the display back-end, turned into messages for the
// window under the mouse (or holding the capture) and for the focus.
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/display/DisplayBackend.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {

bool PostKeyboardMessage(WindowHandle topLevel, uint32_t code, WParam wparam, LParam lparam);

namespace {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

struct LastClick {
  WindowHandle window = kNoWindow;
  MouseButton button = MouseButton::None;
  Point at;
  uint64_t time = 0;
};
std::mutex g_clickMutex;  // guards g_lastClick
LastClick g_lastClick;
std::atomic<int> g_heldButtons{0};  // mousekey:: bits of the buttons down now

int ButtonBit(MouseButton button) {
  return button == MouseButton::Left ? mousekey::kLeft : button == MouseButton::Right ? mousekey::kRight
       : button == MouseButton::Middle ? mousekey::kMiddle : 0;
}

int MouseKeys(MouseButton button, MouseAction action, int modifiers) {
  if (action == MouseAction::Down || action == MouseAction::DoubleClick) g_heldButtons |= ButtonBit(button);
  if (action == MouseAction::Up) g_heldButtons &= ~ButtonBit(button);
  int keys = g_heldButtons.load();
  if (modifiers & keymod::kShift) keys |= mousekey::kShift;
  if (modifiers & keymod::kControl) keys |= mousekey::kControl;
  return keys;
}

uint32_t ButtonCode(MouseAction action, MouseButton button) {
  bool down = action != MouseAction::Up;
  switch (button) {
    case MouseButton::Left:
      return action == MouseAction::DoubleClick ? msg::kLeftDoubleClick : down ? msg::kLeftDown : msg::kLeftUp;
    case MouseButton::Right:
      return down ? msg::kRightDown : msg::kRightUp;
    case MouseButton::Middle:
      return down ? msg::kMiddleDown : msg::kMiddleUp;
    default:
      return msg::kMouseMove;
  }
}

bool WantsDoubleClicks(WindowHandle w) {
  return WithWindow(w, false, [](Window& win) { return (win.cls->Styles() & classstyle::kDoubleClicks) != 0; });
}

// A second press close in time and place becomes a double click.
MouseAction DetectDoubleClick(WindowHandle target, MouseAction action, MouseButton button, Point screen) {
  std::lock_guard lock(g_clickMutex);
  uint64_t now = MonotonicMilliseconds();
  if (action != MouseAction::Down) return action;
  bool twice = g_lastClick.window == target && g_lastClick.button == button && now - g_lastClick.time <= kDoubleClickMs &&
               std::abs(g_lastClick.at.x - screen.x) <= kDoubleClickDistance &&
               std::abs(g_lastClick.at.y - screen.y) <= kDoubleClickDistance;
  if (twice) {
    g_lastClick = LastClick{};
    return WantsDoubleClicks(target) ? MouseAction::DoubleClick : action;
  }
  g_lastClick = LastClick{target, button, screen, now};
  return action;
}

bool AcceptsMouse(WindowHandle w) {
  return WithWindow(w, false, [](Window& win) { return WindowTable::IsReallyEnabled(win); });
}

}  // namespace

void DisplayMouse(WindowHandle topLevel, MouseAction action, MouseButton button, int x, int y, int modifiers,
                  int wheelDelta) {
  if (!IsWindow(topLevel)) return;
  Point screen = ClientToScreen(topLevel, {x, y});
  WindowHandle capture = GetCapture();
  WindowHandle target = capture && GetTopLevel(capture) == topLevel ? capture : WindowFromPoint(topLevel, {x, y});
  if (!target || !AcceptsMouse(target)) return;
  int keys = MouseKeys(button, action, modifiers);
  if (action == MouseAction::Wheel) {
    WindowHandle focusTarget = target;
    PostMessage(focusTarget, msg::kMouseWheel, WParam(MakeParam(keys, wheelDelta)), MakeParam(screen.x, screen.y));
    return;
  }
  action = DetectDoubleClick(target, action, button, screen);
  Point local = ScreenToClient(target, screen);
  uint32_t code = action == MouseAction::Move ? msg::kMouseMove : ButtonCode(action, button);
  PostMessage(target, code, WParam(keys), MakeParam(local.x, local.y));
}

void DisplayKey(WindowHandle topLevel, bool down, int keyCode, int modifiers) {
  bool alt = (modifiers & keymod::kAlt) != 0;
  uint32_t code = down ? (alt ? msg::kSysKeyDown : msg::kKeyDown) : (alt ? msg::kSysKeyUp : msg::kKeyUp);
  PostKeyboardMessage(topLevel, code, WParam(keyCode), modifiers);
}

void DisplayChar(WindowHandle topLevel, uint32_t codepoint, int modifiers) {
  PostKeyboardMessage(topLevel, msg::kChar, WParam(codepoint), modifiers);
}

void DisplayUserMoveSize(WindowHandle topLevel, const Rect& r) {
  PostMessage(topLevel, privmsg::kUserMoveSize, WParam(MakeParam(r.left, r.top)), MakeParam(r.Width(), r.Height()));
}

void DisplayCloseRequest(WindowHandle topLevel) {
  if (IsWindowEnabled(topLevel)) PostMessage(topLevel, msg::kClose);
}

void DisplayActivate(WindowHandle topLevel, bool active) {
  PostMessage(topLevel, privmsg::kActivate, active ? 1 : 0);
}

void DisplayDropFiles(WindowHandle topLevel, const std::vector<std::string>& paths, int x, int y) {
  WindowHandle target = WindowFromPoint(topLevel, {x, y});
  // The drop goes to the innermost window that accepts files.
  while (target && !(GetWindowExStyle(target) & exstyle::kAcceptFiles)) target = GetParent(target);
  if (!target) return;
  auto* files = new DroppedFiles{paths, ScreenToClient(target, ClientToScreen(topLevel, {x, y}))};
  if (!PostMessage(target, msg::kDropFiles, 0, LParam(files))) delete files;
}

void DisplayRepaint(WindowHandle topLevel) { PostMessage(topLevel, privmsg::kRepaintAll); }

}  // namespace nvx::platform
