#pragma once
// The panel (type 0): a passive area showing the scheme background
// picture, one stretched sprite or the pane colour. It handles no events,
// so it refuses the focus. Its own table is IPanel.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kPanelClass;

}  // namespace nvx::kvwindows
