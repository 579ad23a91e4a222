/*
 * Shows ownerless message boxes, so they need no window of the kernel; Error takes the caption
 * before the text, ShowMessageBox the reverse.
 */
#include "nvx/kernel/Alerts.h"

#include "platform/dialogs/MessageBox.h"

namespace nvx {

void Alerts::Error(const char* caption, const char* text) {
  platform::ShowMessageBox(platform::kNoWindow, text, caption, platform::mbox::kOk | platform::mbox::kIconError);
}

void Alerts::Emergency(const char* text) {
  platform::ShowMessageBox(platform::kNoWindow, text, "NVX Emergency Console Proxy", platform::mbox::kOk);
}

}  // namespace nvx
