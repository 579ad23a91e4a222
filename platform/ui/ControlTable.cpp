/*
 * Walks a table of control descriptions, creates a child window for each, hands it the font if
 * wanted, and counts and reports those that failed.
 */
#include "platform/ui/ControlTable.h"

#include "platform/ui/WindowSystem.h"

namespace nvx::platform {

int CreateControls(WindowHandle parent, std::span<const ControlSpec> controls, void* instance, const Font& font,
                   void (*failed)(const ControlSpec& control)) {
  int missing = 0;
  for (const ControlSpec& c : controls) {
    WindowHandle w = CreateWindow(c.className, c.text, style::kChild | style::kVisible | c.styles, c.exStyles, c.x, c.y,
                                  c.width, c.height, parent, c.id, instance, nullptr);
    if (w && c.takesFont) SetWindowFont(w, font, false);
    // A failure does not stop the loop, so later controls are still made.
    if (w) continue;
    ++missing;
    if (failed) failed(c);
  }
  return missing;
}

}  // namespace nvx::platform
