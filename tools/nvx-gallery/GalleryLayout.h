#pragma once
// Where the gallery's controls go: one table, so the window code only
// creates what is listed and the tests know where to click.
#include <cstdint>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/ui/ControlTable.h"

namespace nvx::gallery {

using platform::ControlSpec;

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 372;

const std::vector<ControlSpec>& GalleryControls();
const char* const* ListItems();   // null-terminated
const char* const* ComboItems();  // null-terminated
nvx::platform::DialogTemplate GalleryDialogTemplate();

}  // namespace nvx::gallery
