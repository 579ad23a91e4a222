#pragma once
// Push button, default push button, check box and group box.
#include "platform/ui/Window.h"

namespace nvx::platform {

class Button : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  void Paint(WindowHandle w);
  void PaintPush(WindowHandle w, Canvas& c, const Rect& r, bool enabled);
  void PaintCheck(WindowHandle w, Canvas& c, const Rect& r, bool enabled);
  void PaintGroup(WindowHandle w, Canvas& c, const Rect& r, bool enabled);
  void Click(WindowHandle w);
  void SetPressed(WindowHandle w, bool pressed);

  bool pressed_ = false;   // drawn pushed in
  bool tracking_ = false;  // the left button went down on us
  bool spaceDown_ = false;
  bool focused_ = false;
  int check_ = 0;
};

}  // namespace nvx::platform
