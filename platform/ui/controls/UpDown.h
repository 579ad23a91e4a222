#pragma once
// The up-down control: two arrow buttons that step a position within a
// range, shown as a number in a buddy edit field.
#include "platform/ui/Window.h"

namespace nvx::platform {

class UpDown : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  LResult SetRange(WindowHandle w, int min, int max);
  LResult SetPosMessage(WindowHandle w, int pos);
  LResult SetBuddy(WindowHandle w, WindowHandle buddy);
  LResult OnLeftDown(WindowHandle w, LParam at);
  LResult OnRepeat(WindowHandle w);
  LResult OnRelease(WindowHandle w);
  LResult OnKeyDown(WindowHandle w, int k);
  void OnCreate(WindowHandle w);
  void AttachBuddy(WindowHandle w, WindowHandle buddy);
  void Step(WindowHandle w, int direction);
  void SetPos(WindowHandle w, int pos);
  int ReadPos(WindowHandle w);
  bool Horizontal(WindowHandle w) const;
  void Paint(WindowHandle w);

  WindowHandle buddy_ = kNoWindow;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int pressed_ = 0;  // +1 up, -1 down, 0 none
};

}  // namespace nvx::platform
