#pragma once
// The viewer of the preview dialog: a bordered window of class
// "KVP_SHOW_CLASS" with two scroll bars and, inside, a canvas of the same
// class on which the levels are painted as the logic lays them out.
#include "formats/kvpic/PictureLevels.h"
#include "platform/canvas/Rect.h"

namespace nvx::kvpic {

// The class lives only while a preview is shown.
bool RegisterViewerClass(void* instance);
void UnregisterViewerClass(void* instance);

unsigned CreatePreviewViewer(unsigned parent, int id, void* instance, const PictureLevels& levels,
                             const platform::Rect& place);

}  // namespace nvx::kvpic
