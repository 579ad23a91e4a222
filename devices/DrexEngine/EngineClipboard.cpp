/*
 * Passes text between clients and the platform's clipboard, and reports the full length even when
 * the text is cut.
 */
#include "devices/DrexEngine/EngineClipboard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/Clipboard.h"

namespace nvx::drex {

bool PutOnClipboard(const char* text) {
  if (!text) return false;
  platform::SetClipboardText(text);
  return true;
}

int32_t ReadClipboard(char* text, int32_t capacity) {
  std::string held = platform::GetClipboardText();
  if (held.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
  if (text && capacity > 0) {
    // One place is kept for the closing zero: with capacity 4, "hello" is copied as "hel" and 5 is
    // returned.
    size_t copied = std::min(held.size(), size_t(capacity) - 1);
    std::memcpy(text, held.data(), copied);
    text[copied] = 0;
  }
  return int32_t(held.size());
}

}  // namespace nvx::drex
