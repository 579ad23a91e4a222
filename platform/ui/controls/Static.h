#pragma once
// Static text (left, centred, right) and etched frames and lines.
#include "platform/ui/Window.h"

namespace nvx::platform {

class Static : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  void Paint(WindowHandle w);
};

}  // namespace nvx::platform
