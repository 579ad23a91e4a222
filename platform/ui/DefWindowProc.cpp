// The default handling of messages, shared by every window procedure.
#include <cstring>

#include "platform/canvas/Font.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/Painting.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

// Null text is stored as empty. The answer is 1 when stored and 0 when the window no longer
// exists.
LResult StoreText(WindowHandle window, const char* text) {
  bool topLevel = false;
  std::string copy = text ? text : "";
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return 0;
    w->text = copy;
    topLevel = !w->IsChild();
    InvalidateLocked(*w, WindowTable::ClientRectOf(*w), true);
  }
  // Called after the lock is released, so w may no longer be used; that is why topLevel and the
  // text were copied.
  if (topLevel) Display().WindowTitleChanged(window, copy);
  return 1;
}

// Cuts the text to fit and always ends it with a zero: "hello" with size 4 stores "hel" and
// returns 3, the length without the zero.
LResult CopyText(WindowHandle window, size_t size, char* buffer) {
  if (!buffer || size == 0) return 0;
  std::string text = GetWindowText(window);
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return LResult(n);
}

// The window keeps its own copy of the font; a null pointer removes it.
LResult StoreFont(WindowHandle window, const Font* font, bool redraw) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  if (!w) return 0;
  if (font) w->font = *font;
  else w->font.reset();
  if (redraw) InvalidateLocked(*w, WindowTable::ClientRectOf(*w), true);
  return 0;
}

LResult FontPointer(WindowHandle window) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  return (w && w->font) ? LResult(&*w->font) : 0;
}

// Leaves the focus alone if it is already inside the window. Otherwise it goes back to the control
// that had it last, provided that control still exists and still belongs to this window, or else
// to the window itself.
void Activate(WindowHandle window) {
  WindowHandle focus = GetFocus();
  if (focus && GetTopLevel(focus) == window) return;
  WindowHandle last = WithWindow(window, kNoWindow, [](Window& w) { return w.lastFocus; });
  SetFocus(last && IsWindow(last) && GetTopLevel(last) == window ? last : window);
}

}  // namespace

LResult DefWindowProc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kClose: DestroyWindow(window); return 0;
    // Nothing is drawn between begin and end; a window that wants content handles this message
    // itself.
    case msg::kPaint: {
      PaintInfo info;
      BeginPaint(window, info);
      EndPaint(window, info);
      return 0;
    }
    case msg::kSetText: return StoreText(window, reinterpret_cast<const char*>(lparam));
    case msg::kGetText: return CopyText(window, size_t(wparam), reinterpret_cast<char*>(lparam));
    case msg::kGetTextLength: return LResult(GetWindowText(window).size());
    case msg::kSetFont: return StoreFont(window, reinterpret_cast<const Font*>(wparam), lparam != 0);
    case msg::kGetFont: return FontPointer(window);
    case msg::kActivate:
      if (wparam) Activate(window);
      return 0;
    case msg::kSysKeyDown:
      // Alt+F4 in a child closes its top-level window, not the child. The close is posted, so it
      // is not handled inside this key message.
      if (int(wparam) == key::kF4 && GetParent(window) == kNoWindow) PostMessage(window, msg::kClose);
      else if (int(wparam) == key::kF4) PostMessage(GetTopLevel(window), msg::kClose);
      return 0;
    case msg::kMouseWheel:
      // An unhandled wheel turn climbs from parent to parent until a procedure takes it or there
      // is no parent left.
      if (WindowHandle parent = GetParent(window)) return SendMessage(parent, code, wparam, lparam);
      return 0;
    default: return 0;
  }
}

}  // namespace nvx::platform
