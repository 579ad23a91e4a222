/*
 * Holds the module's single GuiDevice, built at the first Device() call.
 */
#include "KVWindows/module/GuiDevice.h"

namespace nvx::kvwindows {

GuiDevice& Device() {
  static GuiDevice device;
  return device;
}

}  // namespace nvx::kvwindows
