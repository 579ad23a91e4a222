// The clipboard goes to the display in use; a back-end without a clipboard
// of its own leaves the text to the process.
#include "platform/Clipboard.h"

#include <mutex>

#include "platform/display/DisplayBackend.h"

namespace nvx::platform {
namespace {

std::mutex gLock;
std::string gProcessText;

}  // namespace

void SetClipboardText(std::string_view text) {
  std::string copy(text);
  if (Display().SetClipboardText(copy)) return;
  std::lock_guard<std::mutex> guard(gLock);
  gProcessText = std::move(copy);
}

std::string GetClipboardText() {
  std::string text;
  if (Display().GetClipboardText(text)) return text;
  std::lock_guard<std::mutex> guard(gLock);
  return gProcessText;
}

}  // namespace nvx::platform
