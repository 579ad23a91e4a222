#pragma once
// What the font creator asks for before it measures a letter sheet.
#include <string>

namespace nvx::kvbf {

constexpr int kMaxPictureNameLength = 31;
constexpr const char* kEmptyNameWarning = "You must enter the name of the KVPIC in the Texture.WAD!";

struct FontParams {
  std::string pictureName;  // the KVPIC in the texture archive; 31 characters are kept
  int spaceWidth = 3;
  int letterSpacing = 1;
  int startX = 0;
  int startY = 0;
  int letterWidth = 0;   // fixed-size sheets only
  int letterHeight = 0;  // fixed-size sheets only
  bool framed = false;   // "Letters not same width": each letter inside a frame
};

}  // namespace nvx::kvbf
