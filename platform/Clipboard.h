#pragma once
// The clipboard's text. With the SDL display it is the desktop's clipboard,
// shared with the other programs there; headless, the process keeps one.
// Any thread may call these; the text is bytes as stored (UTF-8 by custom,
// not checked).
#include <string>
#include <string_view>

namespace nvx::platform {
void SetClipboardText(std::string_view text);
std::string GetClipboardText();
}  // namespace nvx::platform
