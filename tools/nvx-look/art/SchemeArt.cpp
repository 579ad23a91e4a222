/*
 * Paints the scheme's sprites in code. Small painters each return a picture for one control and
 * state, and DrawSchemeSprites passes these to the atlas, whole or cut into pieces that are named
 * by a prefix and a suffix. One ok flag runs through the helpers: a failed Add clears it while
 * drawing goes on, and the error is written once at the end. The button and cursor tables describe
 * sprites drawn here, so tables and drawing must change together.
 */
#include "tools/nvx-look/art/SchemeArt.h"

#include <iterator>

#include "formats/scheme/SchemeSprites.h"
#include "tools/nvx-look/art/Palette.h"
#include "tools/nvx-look/art/Raster.h"

namespace nvx::look {
namespace {

using namespace palette;

enum class State { Up, Over, Down };

// A bevelled push face: raised, lighter under the mouse, sunken when pressed.
RgbaPicture ButtonFace(int w, int h, State state) {
  RgbaPicture p(w, h);
  const Box all{0, 0, w, h};
  if (state == State::Down) VerticalGradient(p, all, kPressedTop, kPressed);
  else if (state == State::Over) VerticalGradient(p, all, kHoverTop, kHover);
  else VerticalGradient(p, all, kFaceTop, kFace);
  // The outline and bevel are opaque and cover the gradient's outer two rings.
  Outline(p, all, kInk);
  // Pressed swaps the shades: dark at the top and left, lighter at the bottom and right, which
  // reads as sunken.
  if (state == State::Down) Bevel(p, all.Inset(1), kShadow, 0xFF4B6290, 1);
  else Bevel(p, all.Inset(1), state == State::Over ? 0xFFB8CBEE : kLight, kShadow, 1);
  // Last, because the outline has filled the corners.
  RoundCorners(p, all);
  return p;
}

// Start, middle and end pieces of a horizontal (or vertical) bar picture.
void AddBar(Atlas& atlas, const std::string& prefix, const RgbaPicture& bar, bool horizontal, int ends, bool& ok) {
  // A 48 pixel bar with ends of 4 gives START columns 0..3, MID 20..27 and END 44..47. The bar
  // must be long enough that MID stays clear of the ends, or it would carry their outline and
  // cleared corners.
  if (horizontal) {
    // The &= keeps an earlier failure and still calls Add, so one picture that does not fit does
    // not stop the others.
    ok &= atlas.Add(prefix + "_START", Cut(bar, 0, 0, ends, bar.height));
    ok &= atlas.Add(prefix + "_MID", Cut(bar, bar.width / 2 - 4, 0, 8, bar.height));
    ok &= atlas.Add(prefix + "_END", Cut(bar, bar.width - ends, 0, ends, bar.height));
  } else {
    ok &= atlas.Add(prefix + "_START", Cut(bar, 0, 0, bar.width, ends));
    ok &= atlas.Add(prefix + "_MID", Cut(bar, 0, bar.height / 2 - 4, bar.width, 8));
    ok &= atlas.Add(prefix + "_END", Cut(bar, 0, bar.height - ends, bar.width, ends));
  }
}

enum class Direction { Down, Up, Left, Right };

RgbaPicture ArrowButton(Direction d, State state) {
  RgbaPicture p = ButtonFace(16, 16, state);
  // The arrow moves one pixel right and down with the pressed face.
  const float o = state == State::Down ? 1.0f : 0.0f;
  const uint32_t ink = state == State::Over ? 0xFFFFFFFF : kText;
  switch (d) {
    // The face's pixel centres run from 0 to 15, so 7.5 is its middle: the tip sits there and the
    // base reaches 4 to either side.
    case Direction::Down: Triangle(p, 3.5f + o, 5.5f + o, 11.5f + o, 5.5f + o, 7.5f + o, 10.5f + o, ink); break;
    case Direction::Up: Triangle(p, 3.5f + o, 10.5f + o, 11.5f + o, 10.5f + o, 7.5f + o, 5.5f + o, ink); break;
    case Direction::Left: Triangle(p, 10.5f + o, 3.5f + o, 10.5f + o, 11.5f + o, 5.5f + o, 7.5f + o, ink); break;
    case Direction::Right: Triangle(p, 5.5f + o, 3.5f + o, 5.5f + o, 11.5f + o, 10.5f + o, 7.5f + o, ink); break;
  }
  return p;
}

RgbaPicture CheckBox(bool checked) {
  RgbaPicture p(14, 14);
  const Box all{0, 0, 14, 14};
  Fill(p, all, kTrough);
  Outline(p, all, kInk);
  Bevel(p, all.Inset(1), kShadow, 0xFF3A4D73, 1);
  if (checked) {
    // The two strokes share the point (6, 9.8), where their round ends close the corner of the
    // tick.
    Stroke(p, 3.5f, 7.0f, 6.0f, 9.8f, 2.2f, kAccent);
    Stroke(p, 6.0f, 9.8f, 10.8f, 3.6f, 2.2f, kAccent);
  }
  return p;
}

RgbaPicture Trough(int w, int h) {
  RgbaPicture p(w, h);
  const Box all{0, 0, w, h};
  Fill(p, all, kTrough);
  Outline(p, all, kInk);
  Bevel(p, all.Inset(1), 0xFF0F1727, 0xFF2B3A58, 1);
  RoundCorners(p, all);
  return p;
}

// A slider's groove across the middle of a band, filled with the accent while dragged.
RgbaPicture Groove(int w, int h, bool horizontal, bool active) {
  RgbaPicture p(w, h);
  // Six pixels thick: for h = 16 it fills rows 5 to 10. The rest of the band stays transparent.
  const Box groove = horizontal ? Box{0, h / 2 - 3, w, 6} : Box{w / 2 - 3, 0, 6, h};
  // The gradient runs across the groove, not along it, so the START, MID and END pieces have the
  // same colours where they meet.
  if (active && horizontal) VerticalGradient(p, groove, kAccent, kAccentDark);
  else if (active) HorizontalGradient(p, groove, kAccent, kAccentDark);
  else Fill(p, groove, kTrough);
  Outline(p, groove, kInk);
  RoundCorners(p, groove);
  return p;
}

RgbaPicture Thumb(int w, int h) {
  RgbaPicture p(w, h);
  const Box all{0, 0, w, h};
  // Lit from the top in both thumbs, the tall one and the wide one.
  VerticalGradient(p, all, 0xFFF7C46A, kAccentDark);
  Outline(p, all, kInk);
  Bevel(p, all.Inset(1), 0xFFFFE2A8, 0xFF8A5812, 1);
  RoundCorners(p, all);
  return p;
}

// A 32 x 32 window frame, 6 pixels deep: outline, raised bevel, face, sunken inner edge.
RgbaPicture FramePicture() {
  RgbaPicture p(32, 32);
  const Box all{0, 0, 32, 32};
  // From the outside in, the finished rings are 0 outline, 1 raised bevel, 2 and 3 face, 4 sunken
  // bevel, 5 outline. This loop also paints ring 1, which the bevel then covers, so it must come
  // first. Inside ring 5 the picture stays transparent.
  for (int ring = 1; ring <= 3; ++ring) Outline(p, all.Inset(ring), Mix(kFaceTop, kFace, float(ring - 1) / 2));
  Outline(p, all, kInk);
  Bevel(p, all.Inset(1), kLight, kShadow, 1);
  Bevel(p, all.Inset(4), kShadow, kLight, 1);
  Outline(p, all.Inset(5), kInk);
  RoundCorners(p, all);
  return p;
}

void AddFrame(Atlas& atlas, bool& ok) {
  const RgbaPicture f = FramePicture();
  // Corners are 6 x 6, the frame's full depth; the far ones start at 32 - 6 = 26. The edges are 8
  // pixel lengths from 12 to 19, where the rings run straight. The empty middle is not used.
  ok &= atlas.Add("FRAME_LEFT_TOP", Cut(f, 0, 0, 6, 6));
  ok &= atlas.Add("FRAME_TOP", Cut(f, 12, 0, 8, 6));
  ok &= atlas.Add("FRAME_RIGHT_TOP", Cut(f, 26, 0, 6, 6));
  ok &= atlas.Add("FRAME_RIGHT", Cut(f, 26, 12, 6, 8));
  ok &= atlas.Add("FRAME_RIGHT_BOTTOM", Cut(f, 26, 26, 6, 6));
  ok &= atlas.Add("FRAME_BOTTOM", Cut(f, 12, 26, 8, 6));
  ok &= atlas.Add("FRAME_LEFT_BOTTOM", Cut(f, 0, 26, 6, 6));
  ok &= atlas.Add("FRAME_LEFT", Cut(f, 0, 12, 6, 8));
}

// '#' outline, '.' body; a soft shadow falls one pixel down and right.
constexpr const char* kArrow[] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ", "#.....#     ",
    "#......#    ", "#.......#   ", "#........#  ", "#.........# ", "#......#####", "#...#..#    ", "#..# #..#   ",
    "#.#  #..#   ", "##    #..#  ", "#     #..#  ", "       #..# ", "        ##  ",
};
constexpr const char* kBeam[] = {
    "###.###", "#..#..#", "###.###", "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ",
    "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ", "  #.#  ", "###.###", "#..#..#", "###.###",
};

// Turns rows of characters into a picture; a space stays transparent. The width comes from the
// first row and is used for all of them, so the rows must be equally long, or a shorter one would
// be read past its end.
template <size_t Rows>
RgbaPicture PixelArt(const char* const (&rows)[Rows], int glowRow) {
  const int w = int(std::char_traits<char>::length(rows[0]));
  // One column and one row more than the art, to hold the shadow: the 12 x 19 arrow becomes 13 x
  // 20.
  RgbaPicture p(w + 1, int(Rows) + 1);
  // The whole shadow goes down before the art. The second pass assigns its pixels, so no shadow
  // shows through the cursor itself.
  for (int y = 0; y < int(Rows); ++y)
    for (int x = 0; x < w; ++x)
      if (rows[y][x] != ' ') Blend(p, x + 1, y + 1, 0x60000000);
  for (int y = 0; y < int(Rows); ++y) {
    for (int x = 0; x < w; ++x) {
      if (rows[y][x] == ' ') continue;
      // The band is three rows high and tints the body only, not the outline. A glowRow of -1
      // turns it off.
      const bool glow = glowRow >= 0 && y >= glowRow && y < glowRow + 3 && rows[y][x] == '.';
      p.At(x, y) = rows[y][x] == '#' ? kInk : glow ? Mix(kText, kAccent, 0.7f) : kText;
    }
  }
  return p;
}

void AddCursors(Atlas& atlas, bool& ok) {
  // The band moves down the arrow: none in the first frame, rows 4 to 6 in the second, rows 8 to
  // 10 in the third.
  const int glowRows[] = {-1, 4, 8};
  for (int frame = 0; frame < 3; ++frame)
    ok &= atlas.Add("CURSOR0_" + std::to_string(frame + 1), PixelArt(kArrow, glowRows[frame]));
  ok &= atlas.Add("CURSOR1_1", PixelArt(kBeam, -1));
}

void AddPredefButtons(Atlas& atlas, bool& ok) {
  const platform::Font font("DejaVu Sans", 13, platform::kFontWeightBold);
  for (const PredefButton& b : PredefButtons()) {
    for (State s : {State::Up, State::Over, State::Down}) {
      RgbaPicture p = ButtonFace(84, 24, s);
      // The label's box keeps its size and moves by one pixel, so the text sinks with the face.
      const int shift = s == State::Down ? 1 : 0;
      CentredText(p, font, {shift, shift, 84, 24}, b.name, s == State::Over ? 0xFFFFFFFF : kText);
      // The names come from the PredefButtons table, so the sprites and the table cannot drift
      // apart.
      ok &= atlas.Add(s == State::Up ? b.normal : s == State::Over ? b.hover : b.pressed, p);
    }
  }
}

}  // namespace

const std::vector<std::string>& SchemeSpriteNames() {
  // Copied once from the scheme's table, on the first call; the reference stays valid for later
  // callers.
  static const std::vector<std::string> names(std::begin(scheme::kSpriteNames), std::end(scheme::kSpriteNames));
  return names;
}

const std::vector<PredefButton>& PredefButtons() {
  static const std::vector<PredefButton> buttons = [] {
    std::vector<PredefButton> out;
    for (const char* name : {"OK", "Cancel", "Retry", "Yes", "No", "Done"}) {
      std::string upper = name;
      // toupper is undefined for negative values other than EOF, which a plain char could hold,
      // hence the cast.
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      // "Cancel" becomes BTN_CANCEL_UP, BTN_CANCEL_OVER and BTN_CANCEL_DOWN, while name keeps its
      // spelling for the label.
      out.push_back({name, "BTN_" + upper + "_UP", "BTN_" + upper + "_OVER", "BTN_" + upper + "_DOWN"});
    }
    return out;
  }();
  return buttons;
}

const std::vector<CursorSpec>& Cursors() {
  // Fields are number, frames, hot spot x and y, delay. The arrow's hot spot is its tip at (0, 0);
  // the beam's (3, 9) lies on the middle column of a shape 7 wide and 18 high.
  static const std::vector<CursorSpec> cursors = {{0, 3, 0, 0, 120}, {1, 1, 3, 9, 50}};
  return cursors;
}

bool DrawSchemeSprites(Atlas& atlas, std::string* error) {
  // Up to the two thumbs this adds 48 sprites: 12 arrows, 2 check boxes, 24 bar pieces, 8 frame
  // pieces and the thumbs. The cursors add 4 more and the predefined buttons 18.
  bool ok = true;
  const Direction directions[] = {Direction::Down, Direction::Up, Direction::Left, Direction::Right};
  const char* names[] = {"DOWN", "UP", "LEFT", "RIGHT"};
  for (int i = 0; i < 4; ++i) {
    ok &= atlas.Add(std::string("ARROW_") + names[i] + "_UP", ArrowButton(directions[i], State::Up));
    ok &= atlas.Add(std::string("ARROW_") + names[i] + "_OVER", ArrowButton(directions[i], State::Over));
    ok &= atlas.Add(std::string("ARROW_") + names[i] + "_DOWN", ArrowButton(directions[i], State::Down));
  }
  ok &= atlas.Add("CHECKBOX_CHECKED", CheckBox(true));
  ok &= atlas.Add("CHECKBOX_UNCHECKED", CheckBox(false));
  AddBar(atlas, "SCROLLBARHOR", Trough(48, 16), true, 4, ok);
  AddBar(atlas, "SCROLLBARVER", Trough(16, 48), false, 4, ok);
  AddBar(atlas, "SLIDERHOR_UP", Groove(48, 16, true, false), true, 4, ok);
  AddBar(atlas, "SLIDERVER_UP", Groove(16, 48, false, false), false, 4, ok);
  AddBar(atlas, "SLIDERHOR_DOWN", Groove(48, 16, true, true), true, 4, ok);
  AddBar(atlas, "SLIDERVER_DOWN", Groove(16, 48, false, true), false, 4, ok);
  // Buttons keep ends of 8 pixels. Their gradient runs downwards, so the columns of MID are alike.
  AddBar(atlas, "BUTTON_UP", ButtonFace(48, 24, State::Up), true, 8, ok);
  AddBar(atlas, "BUTTON_DOWN", ButtonFace(48, 24, State::Down), true, 8, ok);
  AddFrame(atlas, ok);
  ok &= atlas.Add("SLIDER_HOR", Thumb(11, 18));
  ok &= atlas.Add("SLIDER_VER", Thumb(18, 11));
  AddCursors(atlas, ok);
  AddPredefButtons(atlas, ok);
  if (!ok && error) *error = "the scheme sprites do not fit their texture";
  return ok;
}

}  // namespace nvx::look
