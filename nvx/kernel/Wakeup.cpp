/*
 * Keeps one atomic routine pointer that one thread may replace while others call it.
 */
#include "nvx/kernel/Wakeup.h"

#include <atomic>

namespace nvx {
namespace {
std::atomic<WakeRoutine> gWaker{nullptr};
}

void SetMainLoopWaker(WakeRoutine routine) { gWaker.store(routine); }

void WakeMainLoop() {
  if (WakeRoutine routine = gWaker.load()) routine();
}

}  // namespace nvx
