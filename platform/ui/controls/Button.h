#pragma once
// Push button, default push button, check box and group box.
#include "platform/ui/Window.h"

namespace nvx::platform {

class Button : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  static constexpr int kStatePressed = 4;  // in the answer to bm::kGetState
  static constexpr int kStateFocused = 8;

  LResult DialogCode(WindowHandle w) const;
  LResult OnLeftDown(WindowHandle w);
  LResult OnMouseMove(WindowHandle w, LParam at);
  LResult OnLeftUp(WindowHandle w, LParam at);
  LResult OnCaptureChanged(WindowHandle w, LParam taker);
  LResult OnKeyDown(WindowHandle w, int k);
  LResult OnKeyUp(WindowHandle w, int k);
  LResult OnFocus(WindowHandle w, bool focused);
  LResult OnClickMessage(WindowHandle w);
  LResult SetCheck(WindowHandle w, int check);
  LResult SetType(WindowHandle w, uint32_t type);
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
