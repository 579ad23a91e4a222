/*
 * Builds the one GUI lock when it is first asked for.
 */
#include "KVWindows/module/GuiLock.h"

namespace nvx::kvwindows {

platform::RecursiveLock& GuiLock() {
  static platform::RecursiveLock lock;
  return lock;
}

}  // namespace nvx::kvwindows
