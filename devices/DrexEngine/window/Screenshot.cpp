/*
 * Stores a picture as a PNG file named after a given second. WriteScreenshot makes the folder
 * where it is missing and tries the names ScreenshotName builds for rising numbers until one is
 * free. It encodes the picture in memory before it opens the file, so a picture that can't be
 * encoded leaves no file behind.
 */
#include "devices/DrexEngine/window/Screenshot.h"

#include <cstdio>
#include <vector>

#include "platform/canvas/Png.h"
#include "shared/IFileSystem.h"

namespace nvx::drex {
namespace {

// Enough for a held key that writes a picture every frame for a while.
constexpr int kMostNumbers = 1000;

}  // namespace

std::string ScreenshotName(const std::tm& t, int number) {
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 with day 5 give 20240305.
  char name[64];
  std::snprintf(name, sizeof name, "NVX-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  std::string text = name;
  if (number > 1) text += "-" + std::to_string(number);
  return text + ".png";
}

bool WriteScreenshot(IFileSystem* files, const std::string& root, const platform::Bitmap& picture, const std::tm& time,
                     std::string* written, std::string* why) {
  if (!files || picture.width <= 0 || picture.height <= 0) {
    *why = "there is no frame to write";
    return false;
  }
  const std::string folder = root + "/" + kScreenshotFolder;
  if (!files->IsDirectory(folder.c_str()) && !files->MakeDir(folder.c_str())) {
    *why = "the folder " + std::string(kScreenshotFolder) + " could not be made";
    return false;
  }
  std::string name;
  for (int number = 1; number <= kMostNumbers && name.empty(); ++number) {
    const std::string candidate = ScreenshotName(time, number);
    if (!files->IsFile((folder + "/" + candidate).c_str())) name = candidate;
  }
  // Still empty when the numbers up to kMostNumbers are all in use: the call fails instead of
  // replacing an older picture.
  if (name.empty()) {
    *why = "every name for this second is taken";
    return false;
  }
  *written = std::string(kScreenshotFolder) + "/" + name;
  std::vector<uint8_t> bytes;
  if (!platform::EncodePng(picture, bytes, why)) return false;
  const std::string path = folder + "/" + name;
  FileHandle* file = files->OpenWrite(path.c_str());
  if (!file) {
    *why = "the file could not be made";
    return false;
  }
  const bool all = files->Write(file, bytes.data(), int(bytes.size())) == int(bytes.size());
  // Closed after a short write too, so that the handle is released before the delete below; a
  // failed close counts as a failed write.
  const bool closed = files->Close(file) != 0;
  if (all && closed) return true;
  files->DeleteFile(path.c_str());
  *why = "the file could not be written";
  return false;
}

}  // namespace nvx::drex
