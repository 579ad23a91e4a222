/*
 * Checks the sprite calls behind DrawFrame, DrawBarH and DrawBarV: which sprites are drawn, where,
 * how large and in what order. Expected calls are built as text by Stretched and Plain from the
 * fixture's sprite sizes and compared with the recorded lines, so number format and order both
 * count. FramePieces works out the eight pieces of a frame, and the two sprite tables say which
 * sprite fills each place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAreArray;

using SchemeSprites = GuiFixture;

std::string Number(float value) {
  char buffer[32];
  // %g drops trailing zeros, so 100.0f becomes "100" and 0.5f "0.5"; the text has to match the
  // recorded lines character by character.
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
  return buffer;
}

std::string Stretched(int sprite, float x, float y, float w, float h) {
  return "DrawSpriteStretched(" + std::to_string(TestSpriteHandle(sprite)) + ", " + Number(x) + ", " + Number(y) +
         ", " + Number(w) + ", " + Number(h) + ")";
}
std::string Plain(int sprite, float x, float y) {
  return "DrawSprite(" + std::to_string(TestSpriteHandle(sprite)) + ", " + Number(x) + ", " + Number(y) + ")";
}

std::vector<std::string> SpriteCalls() { return RecordingEngine::Lines({"DrawSprite", "DrawSpriteStretched"}); }

// The eight pieces with the sprite of each place, normal or mirrored.
std::vector<std::string> FramePieces(const GuiRect& r, const SchemeSprite (&sprites)[8]) {
  // The sizes come from the left top and right bottom sprites whichever table is passed, so a
  // mirrored frame has the same layout as a normal one.
  const float w1 = TestSpriteWidth(FRAME_LEFT_TOP), h1 = TestSpriteHeight(FRAME_LEFT_TOP);
  const float w2 = TestSpriteWidth(FRAME_RIGHT_BOTTOM), h2 = TestSpriteHeight(FRAME_RIGHT_BOTTOM);
  // The + 1 is there because x2 and y2 belong to the rectangle: 10..109 is 100 wide, less the two
  // corner widths.
  const float iw = r.x2 - r.x1 - w1 - w2 + 1, ih = r.y2 - r.y1 - h1 - h2 + 1;
  return {Stretched(sprites[0], r.x1 + w1, r.y1, iw, h1),
          Stretched(sprites[1], r.x2 - w2, r.y1 + h1, w2, ih),
          Stretched(sprites[2], r.x1 + w1, r.y2 - h2, iw, h2),
          Stretched(sprites[3], r.x1, r.y1 + h1, w1, ih),
          Plain(sprites[4], r.x1, r.y1),
          Plain(sprites[5], r.x2 - w2, r.y1),
          Plain(sprites[6], r.x2 - w2, r.y2 - h2),
          Plain(sprites[7], r.x1, r.y2 - h2)};
}

// Both tables follow the order of FramePieces: top, right, bottom, left, then the corners
// clockwise from the left top. A new order must be made in all three places.
constexpr SchemeSprite kNormal[8] = {FRAME_TOP,      FRAME_RIGHT,     FRAME_BOTTOM,       FRAME_LEFT,
                                     FRAME_LEFT_TOP, FRAME_RIGHT_TOP, FRAME_RIGHT_BOTTOM, FRAME_LEFT_BOTTOM};
// Each place takes the sprite of the opposite side or corner, so the top edge shows FRAME_BOTTOM.
constexpr SchemeSprite kMirrored[8] = {FRAME_BOTTOM,       FRAME_LEFT,        FRAME_TOP,      FRAME_RIGHT,
                                       FRAME_RIGHT_BOTTOM, FRAME_LEFT_BOTTOM, FRAME_LEFT_TOP, FRAME_RIGHT_TOP};

TEST_F(SchemeSprites, DrawFrameDrawsItsEightPiecesInOrder) {
  struct Case {
    const char* name;
    GuiRect rect;
    bool mirrored;
    const SchemeSprite (&sprites)[8];
  } cases[] = {
      {"normal", {10, 20, 109, 69}, false, kNormal},
      {"mirrored", {10, 20, 109, 69}, true, kMirrored},
      {"narrower than its corners", {0, 0, 4, 3}, false, kNormal},  // negative inner sizes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEngine::ClearCalls();
    // The 5 by 4 rectangle of the last case has no room for its corners; all eight pieces are
    // still expected, with the negative sizes passed on unclamped.
    DrawFrame(c.rect, c.mirrored);
    EXPECT_THAT(SpriteCalls(), ElementsAreArray(FramePieces(c.rect, c.sprites)));
  }
}

TEST_F(SchemeSprites, BarsDrawStartEndAndTheStretchedMiddle) {
  // The bar functions take the index of the start sprite and find the middle at + 1 and the end at
  // + 2.
  const int h = SCROLLBARHOR_START, v = SCROLLBARVER_START;
  const float startW = TestSpriteWidth(h), endW = TestSpriteWidth(h + 2), midH = TestSpriteHeight(h + 1);
  DrawBarH(h, 5, 6, 100);
  // The middle comes last although it lies between the ends. The end piece starts at 105 - endW,
  // so the bar stops exactly 100 past x, and the middle keeps its sprite's own height.
  EXPECT_THAT(SpriteCalls(), ElementsAreArray({Plain(h, 5, 6), Plain(h + 2, 5 + 100 - endW, 6),
                                               Stretched(h + 1, 5 + startW, 6, 100 - endW - startW, midH)}));
  RecordingEngine::ClearCalls();
  const float startH = TestSpriteHeight(v), endH = TestSpriteHeight(v + 2), midW = TestSpriteWidth(v + 1);
  DrawBarV(v, 7, 8, 50);
  EXPECT_THAT(SpriteCalls(), ElementsAreArray({Plain(v, 7, 8), Plain(v + 2, 7, 8 + 50 - endH),
                                               Stretched(v + 1, 7, 8 + startH, midW, 50 - endH - startH)}));
}

TEST_F(SchemeSprites, ABarNarrowerThanItsEndsIsTheMiddleAlone) {
  const int h = BUTTON_UP_START, v = SLIDERVER_UP_START;
  // One less than both ends together is the largest size that drops them; the middle is then
  // stretched over the whole length from the bar's origin.
  const float narrow = TestSpriteWidth(h) + TestSpriteWidth(h + 2) - 1;
  DrawBarH(h, 1, 2, narrow);
  EXPECT_THAT(SpriteCalls(), ElementsAreArray({Stretched(h + 1, 1, 2, narrow, TestSpriteHeight(h + 1))}));
  RecordingEngine::ClearCalls();
  const float exact = TestSpriteWidth(h) + TestSpriteWidth(h + 2);
  DrawBarH(h, 1, 2, exact);  // exactly the ends: start, end and an empty middle
  EXPECT_EQ(SpriteCalls().size(), 3u);
  RecordingEngine::ClearCalls();
  // The upright bar has the same limit, measured in heights instead of widths.
  const float low = TestSpriteHeight(v) + TestSpriteHeight(v + 2) - 1;
  DrawBarV(v, 1, 2, low);
  EXPECT_THAT(SpriteCalls(), ElementsAreArray({Stretched(v + 1, 1, 2, TestSpriteWidth(v + 1), low)}));
}

}  // namespace
}  // namespace nvx::kvwindows::test
