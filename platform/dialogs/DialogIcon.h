#pragma once
// The 32 x 32 icons of message boxes, drawn with plain shapes.
#include "platform/canvas/Canvas.h"

namespace nvx::platform {

constexpr int kDialogIconSize = 32;

// iconFlags: one of the mbox::kIcon* values; nothing is drawn for none.
void DrawDialogIcon(Canvas& canvas, int x, int y, unsigned iconFlags);

}  // namespace nvx::platform
