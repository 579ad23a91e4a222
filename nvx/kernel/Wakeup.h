#pragma once
// Wakes the main loop from any thread, so that queued commands, a cleared
// run flag or an ended program are seen at once.

namespace nvx {

using WakeRoutine = void (*)();
void SetMainLoopWaker(WakeRoutine routine);  // null: nothing to wake
void WakeMainLoop();

}  // namespace nvx
