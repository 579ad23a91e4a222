#pragma once
// All windows of the process by handle, and the one lock that guards the
// window tree (links, rectangles, styles, texts, invalid areas).
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/Window.h"

namespace nvx::platform {

class WindowTable {
 public:
  static std::recursive_mutex& Lock();
  // The window, or null; call with Lock() held and use it only while held.
  static Window* Get(WindowHandle handle);
  static WindowHandle Add(std::unique_ptr<Window> window);
  static std::unique_ptr<Window> Remove(WindowHandle handle);
  static std::vector<WindowHandle> TopLevels();  // in creation order
  static std::vector<WindowHandle> WindowsOfThread(uint32_t threadId);
  static size_t CountWindowsOfClass(const WindowClass* cls);

  // Geometry helpers (Lock() held).
  static Rect ClientRectOf(const Window& w);        // origin 0, 0
  static Point ClientOriginInTop(const Window& w);  // client origin in its top-level's client area
  static Window* TopOf(Window* w);
  static bool IsDescendant(WindowHandle ancestor, WindowHandle handle);
  // Visible and enabled, with all its ancestors.
  static bool IsReallyVisible(const Window& w);
  static bool IsReallyEnabled(const Window& w);
};

// Runs fn with the lock held; returns fallback when the window is gone.
template <typename T, typename Fn>
T WithWindow(WindowHandle handle, T fallback, Fn fn) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(handle);
  return w ? fn(*w) : fallback;
}

}  // namespace nvx::platform
