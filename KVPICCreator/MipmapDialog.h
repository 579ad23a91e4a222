#pragma once
// Dialog 106, "Create Mipmaps ": the number of images and the filter
// settings of one conversion.
#include "formats/kvpic/FilterSettings.h"

namespace nvx::kvpic {

constexpr int kMipmapDialog = 106;

// Registers the dialog's template for the module's instance.
bool RegisterMipmapDialog(void* instance);
void UnregisterMipmapDialog(void* instance);

// Shows the dialog (it always ends with OK) and gives the settings chosen.
ConvertOptions AskMipmapSettings(void* instance, unsigned owner);

}  // namespace nvx::kvpic
