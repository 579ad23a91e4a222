#pragma once
// The keyboard focus of the calling thread, and where keyboard input for a
// top-level window goes.
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

// The window that takes keyboard input aimed at this top-level window.
WindowHandle KeyboardTarget(WindowHandle topLevel);
// A window is being destroyed: the focus (or capture) leaves it without messages.
void ForgetFocusOf(WindowHandle window);

}  // namespace nvx::platform
