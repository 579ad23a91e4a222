/*
 * Owns the windows in one process-wide map keyed by handle, and derives frame sizes, origins,
 * ancestry and visibility from their stored fields. Add takes ownership and Remove hands it back,
 * while Get lends a raw pointer. Calls that change or scan the map take the lock themselves; Get
 * and the helpers that climb parent links through it do not, so they rely on the caller's lock. A
 * climb follows parent handles and ends at the first window that is not a child.
 */
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <map>

namespace nvx::platform {
namespace {

// Guarded by WindowTable::Lock().
std::map<WindowHandle, std::unique_ptr<Window>>& Windows() {
  // Never deleted, so the map is still usable by code that runs during static destruction.
  static auto* windows = new std::map<WindowHandle, std::unique_ptr<Window>>;
  return *windows;
}
WindowHandle gNextHandle = 0x100;

}  // namespace

// The parts add up: a resizable top-level window with a caption gets 4 on the sides and 24 on top;
// with kClientEdge as well, 6 and 26.
Insets FrameInsets(uint32_t styles, uint32_t exStyles) {
  Insets in;
  int frame = 0;
  bool child = (styles & style::kChild) != 0;
  // kCaption includes the kBorder bit, so it is compared whole; a child with kCaption ends up with
  // the 1-pixel border.
  if (!child && (styles & style::kSizingFrame)) frame = 4;
  else if (!child && (styles & style::kCaption) == style::kCaption) frame = 3;
  else if (!child && (exStyles & exstyle::kDialogModalFrame)) frame = 3;
  else if (styles & style::kBorder) frame = 1;
  if (exStyles & exstyle::kClientEdge) frame += 2;
  if (exStyles & exstyle::kStaticEdge) frame += 1;
  in.left = in.top = in.right = in.bottom = frame;
  if (!child && (styles & style::kCaption) == style::kCaption) in.top += 20;
  return in;
}

std::recursive_mutex& WindowTable::Lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

Window* WindowTable::Get(WindowHandle handle) {
  auto& windows = Windows();
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

WindowHandle WindowTable::Add(std::unique_ptr<Window> window) {
  // The search passes over 0 and handles still in use, which matters once the 32-bit counter
  // wraps.
  std::lock_guard lock(Lock());
  while (gNextHandle == 0 || Windows().count(gNextHandle)) ++gNextHandle;
  WindowHandle handle = gNextHandle++;
  window->handle = handle;
  Windows()[handle] = std::move(window);
  return handle;
}

std::unique_ptr<Window> WindowTable::Remove(WindowHandle handle) {
  std::lock_guard lock(Lock());
  auto it = Windows().find(handle);
  if (it == Windows().end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the window.
  auto window = std::move(it->second);
  Windows().erase(it);
  return window;
}

std::vector<WindowHandle> WindowTable::TopLevels() {
  std::lock_guard lock(Lock());
  std::vector<WindowHandle> out;
  for (auto& [h, w] : Windows())
    if (!w->IsChild()) out.push_back(h);
  return out;
}

std::vector<WindowHandle> WindowTable::WindowsOfThread(uint32_t threadId) {
  std::lock_guard lock(Lock());
  std::vector<WindowHandle> out;
  for (auto& [h, w] : Windows())
    if (w->threadId == threadId) out.push_back(h);
  return out;
}

size_t WindowTable::CountWindowsOfClass(const WindowClass* cls) {
  std::lock_guard lock(Lock());
  return size_t(std::count_if(Windows().begin(), Windows().end(), [&](auto& e) { return e.second->cls.get() == cls; }));
}

Rect WindowTable::ClientRectOf(const Window& w) {
  Insets in = FrameInsets(w.styles, w.exStyles);
  // A window smaller than its own frame gets an empty client area, not a negative one.
  int width = std::max(0, w.rect.Width() - in.left - in.right);
  int height = std::max(0, w.rect.Height() - in.top - in.bottom);
  return Rect{0, 0, width, height};
}

// A child at (10, 20) with a 1-pixel border, in a child parent whose origin is (5, 5), gives (16,
// 26).
Point WindowTable::ClientOriginInTop(const Window& w) {
  if (!w.IsChild()) return {0, 0};
  Insets in = FrameInsets(w.styles, w.exStyles);
  Point p{w.rect.left + in.left, w.rect.top + in.top};
  const Window* parent = Get(w.parent);
  if (parent) {
    Point pp = ClientOriginInTop(*parent);
    p.x += pp.x;
    p.y += pp.y;
  }
  return p;
}

Window* WindowTable::TopOf(Window* w) {
  while (w && w->IsChild()) w = Get(w->parent);
  return w;
}

// A window counts as its own descendant.
bool WindowTable::IsDescendant(WindowHandle ancestor, WindowHandle handle) {
  for (Window* w = Get(handle); w; w = w->IsChild() ? Get(w->parent) : nullptr)
    if (w->handle == ancestor) return true;
  return false;
}

bool WindowTable::IsReallyVisible(const Window& w) {
  for (const Window* p = &w; p; p = p->IsChild() ? Get(p->parent) : nullptr)
    if (!p->Visible()) return false;
  return true;
}

bool WindowTable::IsReallyEnabled(const Window& w) {
  for (const Window* p = &w; p; p = p->IsChild() ? Get(p->parent) : nullptr)
    if (!p->Enabled()) return false;
  return true;
}

}  // namespace nvx::platform
