#pragma once
// PNG files of bitmaps (8-bit RGB, no alpha). On failure the functions
// return false and say why in *error.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"

namespace nvx::platform {

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);
bool EncodePng(const Bitmap& bitmap, std::vector<uint8_t>& out, std::string* error = nullptr);
// Reads any PNG libpng understands, flattened to 0x00RRGGBB (alpha dropped).
bool LoadPngFile(const std::string& path, Bitmap& out, std::string* error = nullptr);

}  // namespace nvx::platform
