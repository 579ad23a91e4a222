#pragma once
// The KVPIC file: header, masks, size pairs, then every image's pixels.
#include <cstdint>
#include <vector>

#include "formats/kvpic/PictureLevels.h"
#include "shared/IFileSystem.h"

namespace nvx::kvpic {

using PrintFunction = void (*)(const char* text);

// The bytes before the first pixel: 54 without alpha and one image.
std::vector<uint8_t> EncodeHeader(const PictureLevels& levels);
// One image's pixel block: rows from the top, each pixel red, green, blue
// and alpha (the red channel of the alpha image, else 0).
std::vector<uint8_t> EncodePixels(const platform::Bitmap& colour, const platform::Bitmap* alpha);

// Writes through the file system and reports failures with one printed line
// (print may be null). A short write counts as a failure.
bool WriteKvpic(IFileSystem& fs, PrintFunction print, const char* path, const PictureLevels& levels);

}  // namespace nvx::kvpic
