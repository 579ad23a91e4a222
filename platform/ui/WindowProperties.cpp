// Texts, ids, links and other properties of windows.
#include "platform/canvas/Font.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {

// Goes through kSetText, so the window's procedure takes part in the change and its result decides
// the return value. A null text is sent as an empty one.
bool SetWindowText(WindowHandle window, const char* text) {
  if (!IsWindow(window)) return false;
  return SendMessage(window, msg::kSetText, 0, LParam(text ? text : "")) != 0;
}

std::string GetWindowText(WindowHandle window) {
  return WithWindow(window, std::string(), [](Window& w) { return w.text; });
}

// With duplicate ids the child lowest in the z-order wins, as the list runs bottom first.
WindowHandle GetDlgItem(WindowHandle parent, int id) {
  return WithWindow(parent, kNoWindow, [id](Window& w) {
    for (WindowHandle c : w.children)
      if (Window* cw = WindowTable::Get(c); cw && cw->id == id) return c;
    return kNoWindow;
  });
}

int GetControlId(WindowHandle window) {
  return WithWindow(window, 0, [](Window& w) { return w.id; });
}

// Parent and owner exclude each other: a child has no owner here, and a top-level window has no
// parent.
WindowHandle GetParent(WindowHandle window) {
  return WithWindow(window, kNoWindow, [](Window& w) { return w.IsChild() ? w.parent : kNoWindow; });
}

WindowHandle GetOwner(WindowHandle window) {
  return WithWindow(window, kNoWindow, [](Window& w) { return w.IsChild() ? kNoWindow : w.owner; });
}

WindowHandle GetTopLevel(WindowHandle window) {
  return WithWindow(window, kNoWindow, [](Window& w) {
    Window* t = WindowTable::TopOf(&w);
    return t ? t->handle : kNoWindow;
  });
}

// A copy taken under the lock; windows in it may be gone by the time the caller uses them.
std::vector<WindowHandle> GetChildWindows(WindowHandle window) {
  return WithWindow(window, std::vector<WindowHandle>(), [](Window& w) { return w.children; });
}

std::vector<WindowHandle> GetTopLevelWindows() { return WindowTable::TopLevels(); }

// Gives the spelling used at registration, which can differ in case from the one passed to
// CreateWindow.
std::string GetClassName(WindowHandle window) {
  return WithWindow(window, std::string(), [](Window& w) { return w.cls->Name(); });
}

uint32_t GetWindowStyle(WindowHandle window) {
  return WithWindow(window, 0u, [](Window& w) { return w.styles; });
}

uint32_t GetWindowExStyle(WindowHandle window) {
  return WithWindow(window, 0u, [](Window& w) { return w.exStyles; });
}

void SetWindowStyle(WindowHandle window, uint32_t styles) {
  WithWindow(window, 0, [styles](Window& w) {
    // These bits keep their present values whatever the caller passes. Visibility and enabling go
    // through ShowWindow and EnableWindow, which also send messages and tell the display.
    uint32_t keep = style::kVisible | style::kDisabled | style::kChild;
    w.styles = (w.styles & keep) | (styles & ~keep);
    return 0;
  });
  InvalidateRect(window, nullptr, true);
}

uint32_t GetWindowThreadId(WindowHandle window) {
  return WithWindow(window, 0u, [](Window& w) { return w.threadId; });
}

void* GetWindowInstance(WindowHandle window) {
  return WithWindow(window, static_cast<void*>(nullptr), [](Window& w) { return w.instance; });
}

void SetWindowUserData(WindowHandle window, intptr_t data) {
  WithWindow(window, 0, [data](Window& w) {
    w.userData = data;
    return 0;
  });
}

intptr_t GetWindowUserData(WindowHandle window) {
  return WithWindow(window, intptr_t(0), [](Window& w) { return w.userData; });
}

// The font is passed by address, so it must stay valid until SendMessage returns.
void SetWindowFont(WindowHandle window, const Font& font, bool redraw) {
  SendMessage(window, msg::kSetFont, WParam(&font), redraw ? 1 : 0);
}

// A dead handle also gives the default font, so a result does not prove that the window exists.
Font GetWindowFont(WindowHandle window) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  if (w && w->font) return *w->font;
  return Font::DefaultGui();
}

}  // namespace nvx::platform
