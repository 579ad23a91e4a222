#pragma once
// The range control (GUI_RANGE): a thumb sprite moving along a framed
// groove, standing for an integer between two bounds; IRange reads and sets
// the value and the bounds.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kRangeClass;

}  // namespace nvx::kvwindows
