#pragma once
// The engine's clipboard slots, over the clipboard of the display the
// engine's window is on.
#include <cstdint>

namespace nvx::drex {

// False for a null text.
bool PutOnClipboard(const char* text);
// As IEngine's GetClipboardText: the whole length, the text cut to capacity.
int32_t ReadClipboard(char* text, int32_t capacity);

}  // namespace nvx::drex
