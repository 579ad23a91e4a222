#pragma once
// The picture of a window as a person sees it: its client area as last
// presented, with the pop-ups it owns (an open drop-down list) drawn over it
// where they lie; or only the part one of its controls takes.
#include "platform/canvas/Bitmap.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform::automation {

// False when the window never presented a frame.
bool WindowPicture(WindowHandle window, Bitmap& out);
// The part of the picture under `control` (a descendant of window).
Bitmap ControlPart(const Bitmap& picture, WindowHandle window, WindowHandle control);

}  // namespace nvx::platform::automation
