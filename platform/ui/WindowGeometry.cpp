// Showing, moving, sizing and enabling windows, and their rectangles.
#include "platform/Thread.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/FocusState.h"
#include "platform/ui/Painting.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

thread_local bool t_userMove = false;  // the back-end knows about this move already

// Gives 0 for a handle without a window, which callers take as failure.
uint32_t OwnerThread(WindowHandle h) {
  return WithWindow(h, 0u, [](Window& w) { return w.threadId; });
}

// Invalidates the area a child covers in its parent (after hiding or moving).
void InvalidateInParent(Window& w, const Rect& area) {
  // The area is in the parent's client coordinates, as a child's rect is; a top-level window has
  // no parent to repaint.
  if (!w.IsChild()) return;
  Window* parent = WindowTable::Get(w.parent);
  if (!parent) return;
  InvalidateLocked(*parent, area, true);
}

// Meant for top-level windows, whose rect is in desktop coordinates; a child's rect would give a
// result relative to its parent.
Rect ClientInDesktop(const Window& w) {
  Insets in = FrameInsets(w.styles, w.exStyles);
  return Rect{w.rect.left + in.left, w.rect.top + in.top, w.rect.right - in.right, w.rect.bottom - in.bottom};
}

}  // namespace

bool ShowWindow(WindowHandle handle, ShowCommand command) {
  uint32_t thread = OwnerThread(handle);
  if (!thread) return false;
  // A call from another thread is handed to the owner, and the reply carries the earlier
  // visibility back.
  if (thread != CurrentThreadId()) return SendMessage(handle, privmsg::kShowWindow, WParam(command)) != 0;
  // Minimize takes the same path as Hide, so it clears the visible bit too.
  bool show = command != ShowCommand::Hide && command != ShowCommand::Minimize;
  bool wasVisible = false, topLevel = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(handle);
    wasVisible = w->Visible();
    topLevel = !w->IsChild();
    // A window already in the wanted state gets no messages, no repaint and no call to the
    // display.
    if (wasVisible == show) return wasVisible;
    if (show) w->styles |= style::kVisible;
    else w->styles &= ~style::kVisible;
  }
  // Sent with the table lock released, because the procedure may call back into the window system.
  // It may even destroy the window, hence the new lookup below.
  SendMessage(handle, msg::kShowWindow, show ? 1 : 0, 0);
  {
    std::lock_guard lock(WindowTable::Lock());
    if (Window* w = WindowTable::Get(handle)) {
      // A shown window repaints its whole client area. A hidden child instead leaves a hole that
      // its parent must paint, while a hidden top-level window needs neither.
      if (show) InvalidateLocked(*w, WindowTable::ClientRectOf(*w), true);
      else InvalidateInParent(*w, w->rect);
    }
  }
  if (topLevel) {
    if (show) LogTextOverflows(handle);
    Display().WindowShown(handle, show, command != ShowCommand::ShowNoActivate);
    if (show && command != ShowCommand::ShowNoActivate) {
      SendMessage(handle, msg::kActivate, 1, 0);
    }
  } else if (!show) {
    bool lostFocus = false;
    {
      std::lock_guard lock(WindowTable::Lock());
      // If the focus lies within the child being hidden, it moves to the parent, so that keys do
      // not go on to a window that is out of sight. SetFocus itself is called after the lock is
      // released.
      lostFocus = GetFocus() && WindowTable::IsDescendant(handle, GetFocus());
    }
    if (lostFocus) SetFocus(GetParent(handle));
  }
  return wasVisible;
}

bool IsWindowVisible(WindowHandle handle) {
  return WithWindow(handle, false, [](Window& w) { return WindowTable::IsReallyVisible(w); });
}

bool MoveWindow(WindowHandle handle, int x, int y, int width, int height, bool repaint) {
  uint32_t thread = OwnerThread(handle);
  if (!thread) return false;
  // Negative sizes become 0, so the stored rectangle is never inverted.
  Rect target = Rect::FromSize(x, y, std::max(0, width), std::max(0, height));
  // The address of a local can be passed because SendMessage waits for the owning thread's answer.
  if (thread != CurrentThreadId()) return SendMessage(handle, privmsg::kMoveWindow, repaint, LParam(&target)) != 0;
  bool moved = false, sized = false, topLevel = false;
  Rect client;
  Point origin;
  TopLevelInfo info;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(handle);
    Rect old = w->rect;
    // An unchanged rectangle counts as success but sends no kMove or kSize and repaints nothing.
    if (old == target) return true;
    moved = old.left != target.left || old.top != target.top;
    sized = old.Width() != target.Width() || old.Height() != target.Height();
    w->rect = target;
    topLevel = !w->IsChild();
    client = WindowTable::ClientRectOf(*w);
    Insets in = FrameInsets(w->styles, w->exStyles);
    // kMove reports the corner of the client area, not of the frame: a target at 100,100 with
    // insets of 4 left and 24 top gives 104,124.
    origin = {target.left + in.left, target.top + in.top};
    if (w->Visible()) {
      // The parent repaints the old place, which the child may have uncovered; the child repaints
      // itself at the new one.
      InvalidateInParent(*w, old);
      InvalidateLocked(*w, client, true);
    }
    if (topLevel) info.clientRect = ClientInDesktop(*w);
  }
  if (topLevel && !t_userMove) Display().WindowMoved(handle, target, info.clientRect);
  if (moved) SendMessage(handle, msg::kMove, 0, MakeParam(origin.x, origin.y));
  if (sized) SendMessage(handle, msg::kSize, kSizeRestored, MakeParam(client.Width(), client.Height()));
  return true;
}

// Must run on the window's owning thread. The flag is thread-local, so a move forwarded to another
// thread would not see it and would be reported back to the display.
void ApplyUserMoveSize(WindowHandle handle, const Rect& windowRect) {
  t_userMove = true;
  MoveWindow(handle, windowRect.left, windowRect.top, windowRect.Width(), windowRect.Height(), true);
  t_userMove = false;
}

// A child cannot be raised by itself here; its top-level window is raised instead.
bool BringWindowToFront(WindowHandle handle) {
  WindowHandle top = GetTopLevel(handle);
  if (!top) return false;
  Display().RaiseWindow(top);
  return true;
}

bool EnableWindow(WindowHandle handle, bool enable) {
  uint32_t thread = OwnerThread(handle);
  if (!thread) return false;
  if (thread != CurrentThreadId()) return SendMessage(handle, privmsg::kEnableWindow, enable ? 1 : 0) != 0;
  bool wasDisabled = false, topLevel = false, lostFocus = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(handle);
    wasDisabled = !w->Enabled();
    // True when nothing changes: disabling a disabled window compares true with true and returns
    // true, without sending kEnable.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) w->styles &= ~style::kDisabled;
    else w->styles |= style::kDisabled;
    topLevel = !w->IsChild();
    InvalidateLocked(*w, WindowTable::ClientRectOf(*w), true);
    // Worked out under the lock but acted on after it. A disabled child gives up the focus
    // altogether instead of passing it to its parent, and a disabled top-level window keeps it.
    lostFocus = !enable && !topLevel && GetFocus() && WindowTable::IsDescendant(handle, GetFocus());
  }
  if (lostFocus) SetFocus(kNoWindow);
  SendMessage(handle, msg::kEnable, enable ? 1 : 0, 0);
  if (topLevel) Display().WindowEnabled(handle, enable);
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle handle) {
  return WithWindow(handle, false, [](Window& w) { return w.Enabled(); });
}

Rect GetClientRect(WindowHandle handle) {
  return WithWindow(handle, Rect{}, [](Window& w) { return WindowTable::ClientRectOf(w); });
}

Rect GetWindowRect(WindowHandle handle) {
  return WithWindow(handle, Rect{}, [](Window& w) {
    if (!w.IsChild()) return w.rect;
    Point top = WindowTable::ClientOriginInTop(w);
    Insets in = FrameInsets(w.styles, w.exStyles);
    Window* t = WindowTable::TopOf(&w);
    Rect tc = t ? ClientInDesktop(*t) : Rect{};
    // The child's client origin within the top-level client area, minus the child's own insets,
    // gives its frame corner. With the top-level client at 100,80 on the desktop, a child origin
    // of 12,32 and insets of 2, the corner is 110,110.
    int left = tc.left + top.x - in.left, topY = tc.top + top.y - in.top;
    return Rect::FromSize(left, topY, w.rect.Width(), w.rect.Height());
  });
}

Rect GetDesktopRect() { return Display().DesktopRect(); }

bool DisplayScalesWindows() { return Display().ScalesWindows(); }

bool DisplayShowsWindows() { return Display().ShowsWindows(); }

void SetWindowScaling(WindowHandle topLevel, ScaleMode mode, int shownWidth, int shownHeight) {
  // An owned window still qualifies, since GetParent gives kNoWindow for every top-level window
  // and GetOwner reports the owner.
  if (IsWindow(topLevel) && !GetParent(topLevel)) Display().WindowScaling(topLevel, mode, shownWidth, shownHeight);
}

void SetWindowFullScreen(WindowHandle topLevel, bool fullScreen) {
  if (IsWindow(topLevel) && !GetParent(topLevel)) Display().WindowFullScreen(topLevel, fullScreen);
}

bool GetWindowShownSize(WindowHandle topLevel, Size& size) { return Display().ShownSize(topLevel, size); }

// A handle without a window returns the point unchanged.
Point ClientToScreen(WindowHandle handle, Point p) {
  return WithWindow(handle, p, [&](Window& w) {
    Point o = WindowTable::ClientOriginInTop(w);
    Window* t = WindowTable::TopOf(&w);
    Rect tc = t ? ClientInDesktop(*t) : Rect{};
    return Point{p.x + o.x + tc.left, p.y + o.y + tc.top};
  });
}

// Maps the client origin to the desktop and subtracts it, so it stays the exact inverse of
// ClientToScreen; for a dead handle that origin is 0,0.
Point ScreenToClient(WindowHandle handle, Point p) {
  Point origin = ClientToScreen(handle, {0, 0});
  return Point{p.x - origin.x, p.y - origin.y};
}

// Undoes the inset subtraction: a client of 0,0,200,100 with insets 3,23,3,3 becomes
// -3,-23,203,103.
Rect AdjustWindowRect(const Rect& client, uint32_t styles, uint32_t exStyles) {
  Insets in = FrameInsets(styles, exStyles);
  return Rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
}

WindowHandle WindowFromPoint(WindowHandle topLevel, Point p) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(topLevel);
  if (!w || !w->Visible()) return kNoWindow;
  for (;;) {
    Window* hit = nullptr;
    // Children are stored bottom first, so walking backwards meets the topmost one first where
    // siblings overlap. Hidden children are passed over, disabled ones are not.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window* c = WindowTable::Get(*it);
      if (c && c->Visible() && c->rect.Contains(p.x, p.y)) {
        hit = c;
        break;
      }
    }
    if (!hit) return w->handle;
    Insets in = FrameInsets(hit->styles, hit->exStyles);
    // The point moves into the hit child's client coordinates before the next level is searched:
    // 50,40 over a child at 30,20 with insets of 2 becomes 18,18.
    p = {p.x - hit->rect.left - in.left, p.y - hit->rect.top - in.top};
    w = hit;
  }
}

}  // namespace nvx::platform
