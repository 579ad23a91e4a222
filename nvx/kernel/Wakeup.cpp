#include "nvx/kernel/Wakeup.h"

#include <atomic>

namespace nvx {
namespace {
std::atomic<WakeRoutine> waker{nullptr};
}

void SetMainLoopWaker(WakeRoutine routine) { waker.store(routine); }

void WakeMainLoop() {
  if (WakeRoutine routine = waker.load()) routine();
}

}  // namespace nvx
