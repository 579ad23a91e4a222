#pragma once
// A window's child controls as a table, one line a control, and making
// them all: each a visible child of the window, in the table's order (which
// is the tab order), with the window's font unless the line says not.
#include <cstdint>
#include <span>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

class Font;

struct ControlSpec {
  const char* className;
  const char* text;
  int id;
  int x, y, width, height;  // pixels of the parent's client area
  uint32_t styles;          // added to style::kChild and style::kVisible
  uint32_t exStyles = 0;
  bool takesFont = true;
};

// Answers how many controls could not be made; failed, when given, hears
// of each.
int CreateControls(WindowHandle parent, std::span<const ControlSpec> controls, void* instance, const Font& font,
                   void (*failed)(const ControlSpec& control) = nullptr);

}  // namespace nvx::platform
