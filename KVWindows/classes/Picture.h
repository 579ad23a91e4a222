#pragma once
// The picture (GUI_PICTURE): one sprite that the user can drag with the
// mouse; focusing it brings it and its ancestors to the front.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

extern const BuiltInClass kPictureClass;

}  // namespace nvx::kvwindows
