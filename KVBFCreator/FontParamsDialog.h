#pragma once
// Dialog 106, "Enter Font Params": the picture name, the spacing, the start
// point and the letter size of the font to make.
#include "formats/kvbf/FontParams.h"

namespace nvx::kvbf {

constexpr int kFontParamsDialog = 106;

bool RegisterFontParamsDialog(void* instance);
void UnregisterFontParamsDialog(void* instance);

// Shows the dialog with the given values; true with the values chosen on
// OK, false on cancel (params then keep what was typed).
bool AskFontParams(void* instance, unsigned owner, FontParams& params);

}  // namespace nvx::kvbf
