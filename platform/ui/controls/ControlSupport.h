#pragma once
// Helpers shared by the standard controls: their state and procedure,
// notifications to the parent, and a scoped paint.
#include <memory>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {

// The control's state, made on first use. Only the owning thread calls it.
// Callers hold the pointer while they work, so the state outlives a window
// destroyed from inside a notification.
template <typename T>
std::shared_ptr<T> ControlOf(WindowHandle handle) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(handle);
  if (!w) return std::make_shared<T>();
  if (!w->control) w->control = std::make_shared<T>();
  return std::static_pointer_cast<T>(w->control);
}

// The window procedure of a control of type T: the window's T takes every
// message in its Handle, a dispatcher of one line per message.
template <typename T>
LResult ControlProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  std::shared_ptr<T> self = ControlOf<T>(w);
  return self->Handle(w, code, wparam, lparam);
}

inline LResult NotifyParent(WindowHandle control, int code) {
  WindowHandle parent = GetParent(control);
  if (!parent) parent = GetOwner(control);
  if (!parent) return 0;
  return SendMessage(parent, msg::kCommand, WParam(MakeParam(GetControlId(control), code)), LParam(control));
}

// The text GetWindowText answers for a control that keeps its own, set
// without a kSetText message.
inline void StoreWindowText(WindowHandle handle, const std::string& text) {
  std::lock_guard lock(WindowTable::Lock());
  if (Window* w = WindowTable::Get(handle)) w->text = text;
}

inline bool HasStyle(WindowHandle w, uint32_t bits) { return (GetWindowStyle(w) & bits) == bits; }

// BeginPaint and EndPaint around a scope.
class ScopedPaint {
 public:
  explicit ScopedPaint(WindowHandle w) : window_(w) { BeginPaint(w, info_); }
  ~ScopedPaint() { EndPaint(window_, info_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  bool Ok() const { return info_.canvas != nullptr; }
  Canvas& canvas() { return *info_.canvas; }
  Rect Client() const { return GetClientRect(window_); }

 private:
  WindowHandle window_;
  PaintInfo info_;
};

inline uint32_t Sys(SystemColor c) { return GetSystemColor(c); }

// What a message's parameters carry.
inline int IndexOf(WParam wparam) { return int(intptr_t(wparam)); }
inline const char* TextOf(LParam lparam) { return reinterpret_cast<const char*>(lparam); }
inline Font FontOf(WParam wparam) { return wparam ? *reinterpret_cast<const Font*>(wparam) : Font::DefaultGui(); }
// The lines a wheel message scrolls by, upwards positive.
inline int WheelLines(WParam wparam) { return 3 * int(int16_t(HighWord(LParam(wparam)))) / 120; }

// Keyboard modifiers of a mouse message's wparam.
inline bool ShiftHeld(WParam keys) { return (keys & mousekey::kShift) != 0; }
inline bool ControlHeld(WParam keys) { return (keys & mousekey::kControl) != 0; }

}  // namespace nvx::platform
