// Keyboard focus, mouse capture and moving between tab stops.
#include <atomic>

#include "platform/Thread.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusState.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

thread_local WindowHandle t_focus = kNoWindow;
// The focus is kept per thread, while the capture is one value shared by all threads and therefore
// atomic.
std::atomic<WindowHandle> gCapture{kNoWindow};

// Visible, enabled descendants of root in tab order (parents before children).
void CollectNavigable(Window& root, std::vector<Window*>& out) {
  for (WindowHandle h : root.children) {
    Window* c = WindowTable::Get(h);
    // Skipping a hidden or disabled window skips its whole subtree too, as the recursion below is
    // not reached.
    if (!c || !c->Visible() || !c->Enabled()) continue;
    out.push_back(c);
    CollectNavigable(*c, out);
  }
}

}  // namespace

WindowHandle SetFocus(WindowHandle window) {
  if (window != kNoWindow) {
    uint32_t thread = GetWindowThreadId(window);
    if (thread == 0) return kNoWindow;
    // t_focus here is the calling thread's, so the owning thread has to make the change; its reply
    // is returned.
    if (thread != CurrentThreadId()) return WindowHandle(SendMessage(window, privmsg::kSetFocus));
  }
  WindowHandle old = t_focus;
  if (old == window) return old;
  // Set before kKillFocus goes out: a handler calling GetFocus already sees the new window, and
  // one that moves the focus elsewhere makes the test below fail, so no stale kSetFocus follows.
  t_focus = window;
  if (old && IsWindow(old)) SendMessage(old, msg::kKillFocus, window, 0);
  if (window && t_focus == window) {
    WithWindow(window, 0, [](Window& w) {
      // KeyboardTarget falls back to this when the thread's focus lies outside the top-level
      // window.
      if (Window* top = WindowTable::TopOf(&w)) top->lastFocus = w.handle;
      return 0;
    });
    SendMessage(window, msg::kSetFocus, old, 0);
  }
  return old;
}

WindowHandle GetFocus() {
  if (t_focus && !IsWindow(t_focus)) t_focus = kNoWindow;
  return t_focus;
}

WindowHandle SetCapture(WindowHandle window) {
  // The atomic exchange gives each caller the holder it really replaced, even when two threads
  // capture at once.
  WindowHandle old = gCapture.exchange(window);
  if (old && old != window) PostMessage(old, msg::kCaptureChanged, 0, LParam(window));
  return old;
}

bool ReleaseCapture() {
  WindowHandle old = gCapture.exchange(kNoWindow);
  if (old) PostMessage(old, msg::kCaptureChanged, 0, 0);
  return true;
}

WindowHandle GetCapture() {
  WindowHandle c = gCapture.load();
  return (c && IsWindow(c)) ? c : kNoWindow;
}

WindowHandle KeyboardTarget(WindowHandle topLevel) {
  std::lock_guard lock(WindowTable::Lock());
  Window* top = WindowTable::Get(topLevel);
  if (!top) return kNoWindow;
  if (t_focus && WindowTable::IsDescendant(topLevel, t_focus)) return t_focus;
  if (top->lastFocus && WindowTable::IsDescendant(topLevel, top->lastFocus)) return top->lastFocus;
  return topLevel;
}

// Clears t_focus of the calling thread, so it has to run on the thread that owns the window.
void ForgetFocusOf(WindowHandle window) {
  {
    std::lock_guard lock(WindowTable::Lock());
    if (t_focus && WindowTable::IsDescendant(window, t_focus)) t_focus = kNoWindow;
    WindowHandle c = gCapture.load();
    if (c && WindowTable::IsDescendant(window, c)) gCapture.store(kNoWindow);
  }
}

void MoveFocusToNextTabStop(WindowHandle from, bool backwards) {
  WindowHandle target = kNoWindow;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(from);
    Window* top = w ? WindowTable::TopOf(w) : nullptr;
    if (!top) return;
    std::vector<Window*> order;
    CollectNavigable(*top, order);
    int n = int(order.size()), start = -1;
    // Parents come before children in order, so the last match is the closest listed window
    // containing from; start stays -1 if there is none.
    for (int i = 0; i < n; ++i)
      if (WindowTable::IsDescendant(order[i]->handle, from)) start = i;
    for (int step = 1; step <= n; ++step) {
      // With n = 5 and start = 1, going backwards tries 0, 4, 3, 2, 1. Without a start it begins
      // at 4, or at 0 going forwards.
      int i = backwards ? ((start < 0 ? n : start) - step + 2 * n) % n : (start + step + n) % n;
      if (order[i]->styles & style::kTabStop) {
        target = order[i]->handle;
        break;
      }
    }
  }
  // Only the handle leaves the locked block; SetFocus sends messages, so it runs after the lock is
  // released.
  if (!target || target == from) return;
  SetFocus(target);
  if (SendMessage(target, msg::kGetDialogCode, key::kTab, 0) & dlgcode::kHasSetSel)
    SendMessage(target, em::kSetSel, 0, -1);
}

}  // namespace nvx::platform
