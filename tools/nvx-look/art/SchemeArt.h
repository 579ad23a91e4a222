#pragma once
// The sprites of the scheme "NVX Classic": the 48 scheme sprites by their
// names, the frames of the arrow cursor (0) and the text cursor (1), and the
// three sprites of each predefined button.
#include <string>
#include <vector>

#include "tools/nvx-look/art/Atlas.h"

namespace nvx::look {

struct PredefButton {
  std::string name;  // "OK", "Cancel", ...
  std::string normal, hover, pressed;
};

struct CursorSpec {
  int number, frames, hotX, hotY, delay;
};

const std::vector<std::string>& SchemeSpriteNames();  // the 48, in table order
const std::vector<PredefButton>& PredefButtons();
const std::vector<CursorSpec>& Cursors();

// Draws every sprite into the atlas; false when the atlas is too small.
bool DrawSchemeSprites(Atlas& atlas, std::string* error);

}  // namespace nvx::look
