#pragma once
// The pop-up list of a drop-down combo box: a list box with a frame of its
// own that never takes the keyboard, follows the mouse, and reports the item
// taken to its combo box.
#include "platform/ui/controls/ListBox.h"

namespace nvx::platform {

// Posted by the list to its combo box.
namespace combolist {
constexpr uint32_t kChoose = cb::kFindStringExact + 0x20;  // wparam: the item taken (-1 none)
constexpr uint32_t kCancel = kChoose + 1;
}  // namespace combolist

class ComboList : public ListBox {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  LResult OnCreate(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  LResult OnLeftUp(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  LResult OnKeyDown(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  LResult OnMouseMove(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  void Choose(WindowHandle w);

  WindowHandle combo_ = kNoWindow;
};

}  // namespace nvx::platform
