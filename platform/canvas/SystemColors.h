#pragma once
// The colours of a plain light desktop look, shared by every control so
// that buttons, edits and frames agree. Values are 0x00RRGGBB.
#include <cstdint>

namespace nvx::platform {

enum class SystemColor {
  ButtonFace,  // dialog and button background
  ButtonText,
  ButtonShadow,     // inner dark line of a 3-D edge
  ButtonHighlight,  // outer light line of a raised edge
  DarkShadow3D,     // outer dark line of a raised edge
  Light3D,          // inner light line of a raised edge
  Window,           // edit and list background
  WindowText,
  WindowFrame,
  Highlight,  // selected items
  HighlightText,
  GrayText,   // disabled text
  ScrollBar,  // scroll bar track
  Desktop,
  ActiveCaption,
  CaptionText,
};

uint32_t GetSystemColor(SystemColor which);

}  // namespace nvx::platform
