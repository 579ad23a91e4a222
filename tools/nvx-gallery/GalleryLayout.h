#pragma once
// Where the gallery's controls go: one table, so the window code only
// creates what is listed and the tests know where to click.
#include <cstdint>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"

namespace nvx::gallery {

struct ControlSpec {
  const char* className;
  const char* text;
  int id;
  int x, y, width, height;
  uint32_t styles;  // added to child and visible
  uint32_t exStyles;
};

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 372;

const std::vector<ControlSpec>& GalleryControls();
const char* const* ListItems();   // null-terminated
const char* const* ComboItems();  // null-terminated
nvx::platform::DialogTemplate GalleryDialogTemplate();

}  // namespace nvx::gallery
