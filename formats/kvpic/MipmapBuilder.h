#pragma once
// Making the levels of a KVPIC picture from the full-size picture.
#include <string>

#include "formats/kvpic/FilterSettings.h"
#include "formats/kvpic/PictureLevels.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {

// Scales an alpha bitmap of another size to the picture's size (filter,
// wrap, softness 5) and turns it grey.
platform::Bitmap PrepareAlpha(const platform::Bitmap& alpha, int pictureWidth, int pictureHeight);

// Level i is the full-size picture scaled to (width / 2^i, height / 2^i);
// a prepared alpha bitmap (the picture's size, grey) is scaled the same
// way. Refuses option values out of range and image counts whose smallest
// level would be 0 pixels wide or high; *error then says why.
// The picture is taken by value: a caller that moves it in saves a copy.
bool BuildLevels(platform::Bitmap picture, const platform::Bitmap* preparedAlpha, const ConvertOptions& options,
                 PictureLevels& out, std::string* error);

// PrepareAlpha (when an alpha bitmap is given) followed by BuildLevels.
bool ConvertPicture(platform::Bitmap picture, const platform::Bitmap* alpha, const ConvertOptions& options,
                    PictureLevels& out, std::string* error);

}  // namespace nvx::kvpic
