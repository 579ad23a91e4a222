#pragma once
// The in-place 3 x 3 smoothing of a scaled level.
#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {

// Rows from the top, pixels from the left, so the neighbours above and to
// the left already hold smoothed values. Each pixel counts (10 - softness)
// times; neighbours outside wrap to the opposite edge or are left out. A
// pixel with nothing to divide by keeps its value.
void SmoothInPlace(platform::Bitmap& bitmap, bool wrap, int softness);

}  // namespace nvx::kvpic
