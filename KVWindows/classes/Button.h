#pragma once
// The button (GUI_BUTTON): text push button, check box, sprite toggle and
// sprite push button in one class, reporting through its listeners and
// firing its hot key when a key group offers unhandled keys. IButton checks
// and sets the state and the hot key.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kButtonClass;

}  // namespace nvx::kvwindows
