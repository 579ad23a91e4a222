#pragma once
// Turning an alpha bitmap into grey.
#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {

// Every pixel becomes (red + green + blue) / 3 in all three channels.
void MakeGrey(platform::Bitmap& bitmap);

}  // namespace nvx::kvpic
