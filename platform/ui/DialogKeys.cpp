// Tab, Enter and Escape in windows holding controls.
#include <strings.h>

#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

bool IsButtonOfType(const Window& w, uint32_t type) {
  return strcasecmp(w.cls->Name().c_str(), kButtonClass) == 0 && (w.styles & bs::kTypeMask) == type;
}

// The first visible, enabled button below root matching the test.
WindowHandle FindButton(Window& root, bool (*test)(const Window&)) {
  for (WindowHandle h : root.children) {
    Window* c = WindowTable::Get(h);
    if (!c || !c->Visible() || !c->Enabled()) continue;
    if (test(*c)) return h;
    if (WindowHandle found = FindButton(*c, test)) return found;
  }
  return kNoWindow;
}

WindowHandle DefaultButton(WindowHandle dialog) {
  std::lock_guard lock(WindowTable::Lock());
  Window* d = WindowTable::Get(dialog);
  if (!d || !(d->exStyles & (exstyle::kControlParent | exstyle::kDialogModalFrame))) return kNoWindow;
  WindowHandle def = FindButton(*d, [](const Window& w) { return IsButtonOfType(w, bs::kDefPushButton); });
  if (!def) def = FindButton(*d, [](const Window& w) { return w.id == kIdOk && IsButtonOfType(w, bs::kPushButton); });
  return def;
}

WindowHandle CancelButton(WindowHandle dialog) {
  std::lock_guard lock(WindowTable::Lock());
  Window* d = WindowTable::Get(dialog);
  if (!d) return kNoWindow;
  return FindButton(*d, [](const Window& w) {
    return w.id == kIdCancel && strcasecmp(w.cls->Name().c_str(), kButtonClass) == 0;
  });
}

}  // namespace

bool IsDialogMessage(WindowHandle dialog, const Message& m) {
  if (!dialog || !m.window) return false;
  bool keyDown = m.code == msg::kKeyDown;
  bool isChar = m.code == msg::kChar;
  if (!keyDown && !isChar) return false;
  int k = int(m.wparam);
  if (k != key::kTab && k != key::kReturn && k != key::kEscape) return false;
  int code = int(SendMessage(m.window, msg::kGetDialogCode, WParam(k), 0));
  if (k == key::kTab) {
    if (code & dlgcode::kWantTab) return false;
    if (keyDown) MoveFocusToNextTabStop(m.window, (int(m.lparam) & keymod::kShift) != 0);
    return true;
  }
  if (code & dlgcode::kWantAllKeys) return false;
  if (k == key::kReturn) {
    if (code & (dlgcode::kPushButton | dlgcode::kDefaultButton)) {
      if (keyDown) SendMessage(m.window, bm::kClick);
      return true;
    }
    WindowHandle def = DefaultButton(dialog);
    if (!def) return false;
    if (keyDown) SendMessage(def, bm::kClick);
    return true;
  }
  WindowHandle cancel = CancelButton(dialog);
  if (!cancel) return false;
  if (keyDown) SendMessage(cancel, bm::kClick);
  return true;
}

}  // namespace nvx::platform
