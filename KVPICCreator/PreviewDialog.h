#pragma once
// Dialog 132, "Created Mipmaps": every level of the picture (and of its
// alpha channel) on a canvas that scrolls inside a viewer.
#include "formats/kvpic/PictureLevels.h"

namespace nvx::kvpic {

constexpr int kPreviewDialog = 132;

bool RegisterPreviewDialog(void* instance);
void UnregisterPreviewDialog(void* instance);

// Shows the levels until OK or the close box.
void ShowPreview(void* instance, unsigned owner, const PictureLevels& levels);

}  // namespace nvx::kvpic
