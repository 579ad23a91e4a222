#include "KVWindows/module/GuiLock.h"

namespace nvx::kvwindows {

// Never destroyed: a program thread may still call in while the process exits.
platform::RecursiveLock& GuiLock() {
  static auto* lock = new platform::RecursiveLock;
  return *lock;
}

}  // namespace nvx::kvwindows
