#pragma once
// Whether the captions of controls fit them at their fonts: the room a
// button, check box, group box or static gives its text, measured with the
// real font. Edits, lists and combo boxes hold content, not captions, and are
// not checked.
//
// With NVX_TEXT_FIT_LOG naming a file, every top-level window that is shown
// is walked and each caption that does not fit is appended there as one line
// (tools and dialogs of a whole journey checked in one go).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/Font.h"
#include "platform/canvas/Rect.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct TextOverflow {
  std::string window;  // the top-level window's title
  std::string className;
  std::string text;
  int needed = 0;  // pixels the text takes across (or down, when `down`)
  int room = 0;    // pixels the control gives it
  bool down = false;
};

// The caption of a control of that class and styles with that client size
// and font; false with the overflow filled in when it does not fit.
bool CaptionFits(std::string_view className, uint32_t styles, std::string_view text, int width, int height,
                 const Font& font, TextOverflow* overflow = nullptr);

// The window and all its descendants, shown or hidden.
std::vector<TextOverflow> FindTextOverflows(WindowHandle top);

// "<title>: <class> \"<text>\" needs N pixels across, has M".
std::string DescribeOverflow(const TextOverflow& o);

// Called when a top-level window is shown: writes its overflows to the log
// file that NVX_TEXT_FIT_LOG names (nothing without it).
void LogTextOverflows(WindowHandle top);

}  // namespace nvx::platform
