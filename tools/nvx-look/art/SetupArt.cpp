/*
 * Draws one button per setup group and state and adds it to the atlas under the group's name plus
 * a suffix. The order of groups, and of UP, DOWN, OVER within a group, is relied on by
 * WriteSetupPicture, which finds sprites by index.
 */
#include "tools/nvx-look/art/SetupArt.h"

#include "tools/nvx-look/art/Palette.h"
#include "tools/nvx-look/art/Raster.h"

namespace nvx::look {
namespace {

using namespace palette;

constexpr int kWidth = 120;
constexpr int kHeight = 30;

enum class State { Up, Over, Down };

// Up: a raised slate face. Over: lighter, with an accent line along the
// bottom. Down (the selected group): sunken, with an accent bar on the left
// and the label in the accent colour.
RgbaPicture GroupButton(const std::string& label, State state, const platform::Font& font) {
  RgbaPicture p(kWidth, kHeight);
  const Box all{0, 0, kWidth, kHeight};
  if (state == State::Down) {
    VerticalGradient(p, all, kPressedTop, 0xFF2F4266);
    Outline(p, all, kInk);
    Bevel(p, all.Inset(1), kShadow, 0xFF4B6290, 1);
    // Columns 2 to 5, rows 3 to 26: inside the bevel, with one row of face left above and below.
    Fill(p, {2, 3, 4, kHeight - 6}, kAccent);
  } else {
    VerticalGradient(p, all, state == State::Over ? kHoverTop : kFaceTop, state == State::Over ? kHover : kFace);
    Outline(p, all, kInk);
    Bevel(p, all.Inset(1), state == State::Over ? 0xFFB8CBEE : kLight, kShadow, 1);
    // Rows 26 and 27, directly above the bevel's bottom line in row 28.
    if (state == State::Over) Fill(p, {6, kHeight - 4, kWidth - 12, 2}, kAccent);
  }
  RoundCorners(p, all);
  const int shift = state == State::Down ? 1 : 0;
  const uint32_t ink = state == State::Down ? kAccent : state == State::Over ? 0xFFFFFFFF : kText;
  // The box starts at 4 in every state, leaving room for the accent bar, so the label moves by
  // just the one pixel when pressed.
  CentredText(p, font, {4 + shift, shift, kWidth - 4, kHeight}, label, ink);
  return p;
}

}  // namespace

const std::vector<std::string>& SetupGroups() {
  // Each name is both the label and the start of the sprite names, so renaming a group renames its
  // sprites.
  static const std::vector<std::string> groups = {"System",   "Graphic", "Sound", "Controls",
                                                  "Programs", "Network", "Other", "Game"};
  return groups;
}

bool DrawSetupSprites(Atlas& atlas, std::string* error) {
  const platform::Font font("DejaVu Sans", 14, platform::kFontWeightBold);
  bool ok = true;
  // At 120 x 30 a 512 x 256 atlas takes four sprites in a row and eight rows. The 24 sprites here
  // fill six, and ten groups would still fit.
  for (const std::string& group : SetupGroups()) {
    ok &= atlas.Add(group + "_UP", GroupButton(group, State::Up, font));
    ok &= atlas.Add(group + "_DOWN", GroupButton(group, State::Down, font));
    ok &= atlas.Add(group + "_OVER", GroupButton(group, State::Over, font));
  }
  if (!ok && error) *error = "the setup sprites do not fit their texture";
  return ok;
}

}  // namespace nvx::look
