#pragma once
// Static text (left, centred, right) and etched frames and lines.
#include "platform/ui/Window.h"

namespace nvx::platform {

class Static {
 public:
  static LResult Proc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  static void Paint(WindowHandle w);
};

}  // namespace nvx::platform
