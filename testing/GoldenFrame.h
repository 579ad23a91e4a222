#pragma once
// Golden frames: a drawn frame must equal, pixel for pixel, a reviewed
// reference PNG. With NVX_UPDATE_GOLDEN=1 the reference is written from what
// is drawn now (look at it before committing it). When the frame differs,
// two pictures are left for a person to look at, in NVX_GOLDEN_FAILURES or
// else "golden-failures" in the working directory: NAME-actual.png (the
// frame) and NAME-diff.png (the reference dimmed, differing pixels red).
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/Bitmap.h"

namespace nvx::devices::testing {

::testing::AssertionResult MatchesGolden(const platform::Bitmap& frame, const std::string& folder,
                                         const std::string& name);

// The part of the frame at x, y of that size (which must lie inside it).
platform::Bitmap Crop(const platform::Bitmap& frame, int x, int y, int width, int height);

}  // namespace nvx::devices::testing
