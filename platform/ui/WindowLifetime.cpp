// Creating and destroying windows.
#include <algorithm>

#include "platform/Thread.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/FocusState.h"
#include "platform/ui/Painting.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/QueueRegistry.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
int gCascade = 0;  // guarded by WindowTable::Lock()

// Call with the table lock held, as it advances the cascade. A default in either x or y replaces
// both, and a negative size counts as a default one.
Rect InitialRect(bool child, int x, int y, int width, int height) {
  if (width == kDefaultPosition || width < 0) width = kDefaultWidth;
  if (height == kDefaultPosition || height < 0) height = kDefaultHeight;
  if (x == kDefaultPosition || y == kDefaultPosition) {
    if (child) {
      x = y = 0;
    } else {
      // The first defaulted window lands at 64,64, the ninth at 256,256 and the tenth at 40,40,
      // after which the series repeats.
      gCascade = (gCascade + 1) % 10;
      x = y = 40 + 24 * gCascade;
    }
  }
  return Rect::FromSize(x, y, width, height);
}

TopLevelInfo InfoOf(const Window& w) {
  TopLevelInfo info;
  info.window = w.handle;
  info.owner = w.owner;
  info.title = w.text;
  info.windowRect = w.rect;
  Insets in = FrameInsets(w.styles, w.exStyles);
  info.clientRect = Rect{w.rect.left + in.left, w.rect.top + in.top, w.rect.right - in.right,
                         w.rect.bottom - in.bottom};
  info.styles = w.styles;
  info.exStyles = w.exStyles;
  info.visible = w.Visible();
  return info;
}

// Links a new window into the tree; returns 0 when the parent is unusable.
WindowHandle AddWindow(std::unique_ptr<Window> w, TopLevelInfo* topInfo) {
  std::lock_guard lock(WindowTable::Lock());
  Window* parent = w->parent ? WindowTable::Get(w->parent) : nullptr;
  // A parent being destroyed has already copied its list of children, so a child added now would
  // be missed and left without a parent.
  if (w->IsChild() && (!parent || parent->destroying)) return kNoWindow;
  if (!w->IsChild()) {
    // The caller may name any window as the parent of a top-level one; its top-level ancestor
    // becomes the owner. DestroyWindow relies on this when it looks for owned windows of top-level
    // windows alone.
    Window* ownerTop = parent ? WindowTable::TopOf(parent) : nullptr;
    w->owner = ownerTop ? ownerTop->handle : kNoWindow;
    w->parent = kNoWindow;
  }
  // Until here the rect's right and bottom hold the width and height, not edges.
  w->rect = InitialRect(w->IsChild(), w->rect.left, w->rect.top, w->rect.right, w->rect.bottom);
  bool child = w->IsChild();
  Window* raw = w.get();
  WindowHandle handle = WindowTable::Add(std::move(w));
  if (child) parent->children.push_back(handle);
  else *topInfo = InfoOf(*raw);
  return handle;
}

void UnlinkAndDelete(WindowHandle handle) {
  bool topLevel = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(handle);
    if (!w) return;
    topLevel = !w->IsChild();
    if (Window* parent = WindowTable::Get(w->parent)) {
      // Children mostly go last first (a parent destroys them so), so look from the end.
      auto& children = parent->children;
      auto found = std::find(children.rbegin(), children.rend(), handle);
      // Turns the reverse iterator into a forward one at the same element: with children 5, 6, 7
      // and handle 7, base() of the next position points at 7, whereas found.base() would be the
      // end.
      if (found != children.rend()) children.erase(std::next(found).base());
    }
    auto removed = WindowTable::Remove(handle);
    removed->control.reset();
  }
  // The display is told after the lock is released and the window is out of the table.
  if (topLevel) Display().WindowDestroyed(handle);
}

// Returns a copy of the handles, since destroying them changes the table's list during the
// caller's loop.
std::vector<WindowHandle> OwnedWindows(WindowHandle owner) {
  std::vector<WindowHandle> out;
  std::lock_guard lock(WindowTable::Lock());
  for (WindowHandle h : WindowTable::TopLevels())
    if (Window* w = WindowTable::Get(h); w && w->owner == owner) out.push_back(h);
  return out;
}

// Windows of a thread that ends are removed without messages: the thread
// can no longer run their procedures.
void DropWindowsOfThread(uint32_t threadId) {
  for (WindowHandle h : WindowTable::WindowsOfThread(threadId)) UnlinkAndDelete(h);
}

}  // namespace

WindowHandle CreateWindow(const char* className, const char* title, uint32_t styles, uint32_t exStyles, int x, int y,
                          int width, int height, WindowHandle parent, int id, void* instance, void* createParam) {
  // The static initialiser installs the hook once, on the first call in the process.
  static const bool hooked = (SetThreadEndHook(DropWindowsOfThread), true);
  (void)hooked;
  auto cls = WindowClass::Find(className);
  if (!cls) return kNoWindow;
  auto queue = CurrentQueue();
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->Proc();
  w->queue = queue;
  w->threadId = queue->ThreadId();
  w->parent = parent;
  // The window starts hidden even if kVisible was asked for, so kCreate runs before it is shown.
  // With the bit left in, ShowWindow at the end would find the window already visible and return
  // early.
  w->styles = styles & ~style::kVisible;
  w->exStyles = exStyles;
  w->id = id;
  w->instance = instance;
  w->text = title ? title : "";
  w->rect = Rect{x, y, width, height};  // resolved by AddWindow
  TopLevelInfo info;
  WindowHandle handle = AddWindow(std::move(w), &info);
  if (handle == kNoWindow) return kNoWindow;
  if (info.window) Display().WindowCreated(info);

  // The parameters carry the caller's values: styles still include kVisible, and a position or
  // size may still be kDefaultPosition.
  CreateParams params{createParam, instance,           parent,   id, x, y, width, height, styles,
                      exStyles,    title ? title : "", className};
  // A result of -1 from kCreate refuses the creation, and the half-made window is destroyed again.
  if (SendMessage(handle, msg::kCreate, 0, LParam(&params)) == -1) {
    DestroyWindow(handle);
    return kNoWindow;
  }
  // The procedure may have destroyed its own window while handling kCreate.
  if (!IsWindow(handle)) return kNoWindow;
  Rect client = GetClientRect(handle);
  Point origin = ClientToScreen(handle, {0, 0});
  // A child's origin is made relative to its parent, so this first kMove uses the same coordinates
  // as those MoveWindow sends.
  if (GetParent(handle)) origin = ScreenToClient(GetParent(handle), origin);
  SendMessage(handle, msg::kSize, kSizeRestored, MakeParam(client.Width(), client.Height()));
  SendMessage(handle, msg::kMove, 0, MakeParam(origin.x, origin.y));
  if (styles & style::kVisible) ShowWindow(handle, ShowCommand::Show);
  return handle;
}

bool DestroyWindow(WindowHandle handle) {
  uint32_t owner = WithWindow(handle, 0u, [](Window& w) { return w.threadId; });
  if (owner == 0) return false;
  if (owner != CurrentThreadId()) return SendMessage(handle, privmsg::kDestroyWindow) != 0;
  std::vector<WindowHandle> children;
  bool topLevel = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(handle);
    // A procedure that calls DestroyWindow again for the same window, for example from kDestroy,
    // gets false instead of recursing.
    if (w->destroying) return false;
    w->destroying = true;
    // Copied because each destroyed child erases itself from the original list.
    children = w->children;
    topLevel = !w->IsChild();
  }
  // Owners are always top-level windows, so a child needs no search.
  if (topLevel)
    for (WindowHandle h : OwnedWindows(handle)) DestroyWindow(h);
  // Topmost child first, which matches the search from the end in UnlinkAndDelete.
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyWindow(*it);
  // Hiding a visible child makes its parent repaint the area and takes over the focus if it lay
  // inside.
  if (IsWindowVisible(handle) && GetParent(handle)) ShowWindow(handle, ShowCommand::Hide);
  WindowHandle owningTop = GetOwner(handle);
  bool hadFocus = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    // Noted before ForgetFocusOf, after which the question could no longer be answered.
    hadFocus = GetFocus() != kNoWindow && WindowTable::IsDescendant(handle, GetFocus());
  }
  ForgetFocusOf(handle);
  // The procedure pointer is copied out so that kDestroy runs without the lock. The record is
  // still in the table, so the handler can read the window's text, user data and other properties.
  if (WindowProc proc = WithWindow(handle, WindowProc(nullptr), [](Window& w) { return w.proc; }))
    proc(handle, msg::kDestroy, 0, 0);
  // Comes after kDestroy, so timers that the handler sets are removed as well.
  if (auto q = CurrentQueueIfAny()) q->KillTimersOf(handle);
  UnlinkAndDelete(handle);
  if (hadFocus && owningTop && IsWindow(owningTop)) {
    // The focus goes back to where it last was in the owner, or to the owner itself when nothing
    // is recorded or that window is gone.
    WindowHandle next = WithWindow(owningTop, owningTop,
                                   [](Window& w) { return w.lastFocus ? w.lastFocus : w.handle; });
    SetFocus(IsWindow(next) ? next : owningTop);
  }
  return true;
}

bool IsWindow(WindowHandle handle) {
  return WithWindow(handle, false, [](Window&) { return true; });
}

}  // namespace nvx::platform
