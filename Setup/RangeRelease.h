#pragma once
// The range control tells its listeners every move of a drag but not its
// end. A watched range gets a class that forwards every call to the range
// class and, after the button is released or the focus goes, notifies
// kRangeReleased to its listeners.
#include "shared/gui/IGui.h"

namespace nvx::setup {

// What a watched range notifies when a drag ended (button released or focus lost).
constexpr int32_t kRangeReleased = 1002;

// Gives the range the watching class; false when it is of a class other
// than the first range watched (it is then left as it was).
bool WatchRangeRelease(GuiObject* range);
// Stops watching the range before it is destroyed.
void ForgetRange(GuiObject* range);

}  // namespace nvx::setup
