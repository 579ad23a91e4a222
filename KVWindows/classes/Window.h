#pragma once
// The window (type 2): a pane inside the scheme frame, its client area
// filled with the scheme background picture or the pane colour, children
// cut to the client area. The first mouse button drags it when its style
// allows; taking the focus brings it and its ancestors to the front.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kWindowClass;

}  // namespace nvx::kvwindows
