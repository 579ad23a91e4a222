#pragma once
// Point-sampling a bitmap to another size, optionally smoothed.
#include "formats/kvpic/FilterSettings.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {

// A bitmap that already has the size comes back unchanged (no filter).
// Otherwise each new pixel copies the source pixel under two
// single-precision accumulators that grow by source size / new size, and
// the result is smoothed when the filter is on. Sizes must be positive.
platform::Bitmap ScaleBitmap(const platform::Bitmap& source, int width, int height, const FilterSettings& settings);

}  // namespace nvx::kvpic
