/*
 * Compares a drawn frame with a stored PNG and turns the outcome into a test assertion.
 * MatchesGolden first rewrites the reference if asked to, then loads it, checks the size and only
 * then counts differing pixels. Each failure after that optional write goes through KeepFailure,
 * which saves pictures and returns the text that names them for the message.
 */
#include "testing/GoldenFrame.h"

#include <cstdlib>
#include <filesystem>

#include "platform/canvas/Png.h"

namespace nvx::devices::testing {

namespace {

namespace fs = std::filesystem;

struct Difference {
  int count = 0;
  int firstX = -1, firstY = -1;
};

// Both pictures must have the same size, since the loops run over the frame only; MatchesGolden
// checks this first. The first difference is the topmost one, and the leftmost in its row.
Difference Compare(const platform::Bitmap& frame, const platform::Bitmap& reference) {
  Difference d;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      if (frame.GetPixel(x, y) == reference.GetPixel(x, y)) continue;
      if (d.count++ == 0) d.firstX = x, d.firstY = y;
    }
  return d;
}

// The reference at a third of its brightness, so that the red of the
// differing pixels stands out while the scene stays recognisable.
platform::Bitmap DiffPicture(const platform::Bitmap& frame, const platform::Bitmap& reference) {
  // Takes the size of the frame and reads the reference at the same places, so it too needs equal
  // sizes.
  platform::Bitmap diff(frame.width, frame.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t r = reference.GetPixel(x, y);
      const bool same = frame.GetPixel(x, y) == r;
      diff.SetPixel(x, y,
                    same
                        ? platform::MakeColor(platform::RedOf(r) / 3, platform::GreenOf(r) / 3, platform::BlueOf(r) / 3)
                        : platform::MakeColor(255, 0, 0));
    }
  return diff;
}

std::string FailureFolder() {
  const char* folder = std::getenv("NVX_GOLDEN_FAILURES");
  // An empty variable counts as unset.
  return folder && *folder ? folder : "golden-failures";
}

// Writes the frame and its difference picture; says where they went.
std::string KeepFailure(const platform::Bitmap& frame, const platform::Bitmap* reference, const std::string& name) {
  const fs::path folder = fs::absolute(FailureFolder());
  // Taking an error code keeps a folder that cannot be made from throwing, so the test still
  // reports the mismatch itself.
  std::error_code error;
  fs::create_directories(folder, error);
  // Only the stem of the name is used: menu.png gives menu-actual.png and menu-diff.png.
  // References with equal names in different folders therefore write to the same files.
  const std::string stem = (folder / fs::path(name).stem()).string();
  platform::WritePng(frame, stem + "-actual.png");
  if (reference) platform::WritePng(DiffPicture(frame, *reference), stem + "-diff.png");
  return " (the frame is in " + stem + "-actual.png" + (reference ? ", the difference in " + stem + "-diff.png" : "") +
         ")";
}

}  // namespace

::testing::AssertionResult MatchesGolden(const platform::Bitmap& frame, const std::string& folder,
                                         const std::string& name) {
  const std::string path = folder + "/" + name;
  std::string error;
  // Any value of the variable, even an empty one, turns updating on. The written file is then
  // loaded and compared like any other, so an update also proves that the frame survives being
  // saved as PNG.
  if (std::getenv("NVX_UPDATE_GOLDEN") && !platform::WritePng(frame, path, &error))
    return ::testing::AssertionFailure() << "cannot write " << path << ": " << error;
  platform::Bitmap reference;
  if (!platform::LoadPngFile(path, reference, &error))
    return ::testing::AssertionFailure() << error << KeepFailure(frame, nullptr, name);
  // No difference picture is made here, because it needs pixels at the same places in both; the
  // null reference tells KeepFailure so.
  if (reference.width != frame.width || reference.height != frame.height)
    return ::testing::AssertionFailure() << name << ": the frame is " << frame.width << " x " << frame.height
                                         << ", the reference " << reference.width << " x " << reference.height
                                         << KeepFailure(frame, nullptr, name);
  const Difference d = Compare(frame, reference);
  if (d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << d.count << " pixels differ, the first at " << d.firstX << ", "
                                       << d.firstY << KeepFailure(frame, &reference, name);
}

platform::Bitmap Crop(const platform::Bitmap& frame, int x, int y, int width, int height) {
  platform::Bitmap part(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) part.SetPixel(column, row, frame.GetPixel(x + column, y + row));
  return part;
}

}  // namespace nvx::devices::testing
