#pragma once
// The text label (GUI_LABEL): a static, optionally multi-line text that can
// size itself to its text and fill its area with the pane colour.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kLabelClass;

}  // namespace nvx::kvwindows
