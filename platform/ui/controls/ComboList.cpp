#include "platform/ui/controls/ComboList.h"

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {

LResult ComboList::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: return OnCreate(w, code, wparam, lparam);
    case msg::kLeftUp: return OnLeftUp(w, code, wparam, lparam);
    case msg::kKeyDown: return OnKeyDown(w, code, wparam, lparam);
    case msg::kMouseMove: return OnMouseMove(w, code, wparam, lparam);
    case msg::kGetDialogCode: return dlgcode::kWantAllKeys;
    default: return ListBox::Handle(w, code, wparam, lparam);
  }
}

// The combo box comes as the creation parameter.
LResult ComboList::OnCreate(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  combo_ = WindowHandle(uintptr_t(reinterpret_cast<const CreateParams*>(lparam)->createParam));
  SetTakesFocus(false);
  SetFramed(true);
  return ListBox::Handle(w, code, wparam, lparam);
}

LResult ComboList::OnLeftUp(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  ListBox::Handle(w, code, wparam, lparam);
  if (GetClientRect(w).Contains(LowSigned(lparam), HighSigned(lparam))) Choose(w);
  return 0;
}

LResult ComboList::OnKeyDown(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (int(wparam) == key::kReturn) Choose(w);
  else if (int(wparam) == key::kEscape) PostMessage(combo_, combolist::kCancel);
  else ListBox::Handle(w, code, wparam, lparam);
  return 0;
}

// Without a button held the item under the mouse is highlighted.
LResult ComboList::OnMouseMove(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (wparam & mousekey::kLeft) return ListBox::Handle(w, code, wparam, lparam);
  int index = ItemUnder(w, HighSigned(lparam));
  if (index >= 0 && index != Current(w)) SetCurrent(w, index);
  return 0;
}

void ComboList::Choose(WindowHandle w) { PostMessage(combo_, combolist::kChoose, WParam(Current(w))); }

}  // namespace nvx::platform
