#pragma once
// The scroll bar control. It never moves itself: it asks its parent with
// scroll requests, and the parent sets the new position.
#include "platform/ui/controls/ScrollBarModel.h"
#include "platform/ui/Window.h"

namespace nvx::platform {

class ScrollBar : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  LResult SetPos(WindowHandle w, int pos, bool redraw);
  LResult SetRange(WindowHandle w, int min, int max);
  LResult GetRange(WParam min, LParam max) const;
  LResult SetInfo(WindowHandle w, uint32_t mask, LParam info);
  LResult GetInfo(LParam info) const;
  void Request(WindowHandle w, int request, int pos);
  void OnDown(WindowHandle w, int x, int y);
  void OnMove(WindowHandle w, int x, int y);
  void OnRepeat(WindowHandle w, uintptr_t timer);
  void OnCaptureLost(WindowHandle w, WindowHandle taker);
  void OnUp(WindowHandle w);
  void OnKey(WindowHandle w, int k);
  void Paint(WindowHandle w);

  ScrollBarModel model_;
  ScrollPart pressed_ = ScrollPart::None;
  bool dragging_ = false;
  int dragGrab_ = 0;  // pixels from the thumb's leading edge to the mouse
};

}  // namespace nvx::platform
