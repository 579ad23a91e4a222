#pragma once
// Screenshots: the frame as shown, written as a PNG picture to
// Screenshots/NVX-YYYYMMDD-HHMMSS.png under the root, with "-2", "-3", ...
// before the extension when that name is taken.
#include <ctime>
#include <string>

#include "platform/canvas/Bitmap.h"

struct IFileSystem;

namespace nvx::drex {

constexpr const char* kScreenshotFolder = "Screenshots";

// The file name for a local time; number 1 is the plain name.
std::string ScreenshotName(const std::tm& time, int number);

// Writes the picture under root; on success *written is the path from the
// root ("Screenshots/NVX-....png"), else *why says what went wrong.
bool WriteScreenshot(IFileSystem* files, const std::string& root, const platform::Bitmap& picture, const std::tm& time,
                     std::string* written, std::string* why);

}  // namespace nvx::drex
