/*
 * Checks how a picture is placed in a window of another size, drawn there, and found again under
 * the mouse. Two tables pin worked results of ScaledArea and WindowToPicture, and a sweep over
 * window sizes holds the general rules of the fit mode. The drawing tests run ScalePicture against
 * WindowToPicture and PictureToWindow, so the pixel drawn, the pixel pointed at and the part to
 * redraw must all agree. Rectangles are left, top, right, bottom, with right and bottom just
 * outside.
 */
#include "platform/display/WindowScaling.h"

#include <gtest/gtest.h>

namespace nvx::platform {
namespace {

struct AreaCase {
  const char* name;
  ScaleMode mode;
  int windowWidth, windowHeight;
  // In window pixels. For fit in 1920 x 1080 the height decides: 1080 * 800 / 600 = 1440 wide,
  // which leaves 480, so 240 on each side and a right edge at 1680.
  Rect expected;
};

// An 800 x 600 picture in windows of several sizes.
const AreaCase kAreas[] = {
    {"resize same size", ScaleMode::Resize, 800, 600, {0, 0, 800, 600}},
    {"resize larger window keeps 1:1 at the corner", ScaleMode::Resize, 1000, 700, {0, 0, 800, 600}},
    {"resize smaller window cuts", ScaleMode::Resize, 500, 400, {0, 0, 500, 400}},
    {"fit same size", ScaleMode::Fit, 800, 600, {0, 0, 800, 600}},
    {"fit twice", ScaleMode::Fit, 1600, 1200, {0, 0, 1600, 1200}},
    {"fit wide window: bars left and right", ScaleMode::Fit, 1920, 1080, {240, 0, 1680, 1080}},
    {"fit tall window: bars above and below", ScaleMode::Fit, 800, 900, {0, 150, 800, 750}},
    {"fit smaller window shrinks", ScaleMode::Fit, 400, 400, {0, 50, 400, 350}},
    {"fit odd bar split", ScaleMode::Fit, 1001, 600, {100, 0, 900, 600}},
    {"fit rounds the other side", ScaleMode::Fit, 1000, 1000, {0, 125, 1000, 875}},
    {"integer same size", ScaleMode::Integer, 800, 600, {0, 0, 800, 600}},
    {"integer twice", ScaleMode::Integer, 1600, 1200, {0, 0, 1600, 1200}},
    {"integer between multiples centres the lower", ScaleMode::Integer, 2000, 1300, {200, 50, 1800, 1250}},
    {"integer full hd is 1x", ScaleMode::Integer, 1920, 1080, {560, 240, 1360, 840}},
    {"integer limited by the height", ScaleMode::Integer, 4000, 1800, {800, 0, 3200, 1800}},
    {"integer smaller window shrinks as fit", ScaleMode::Integer, 400, 400, {0, 50, 400, 350}},
    {"empty window", ScaleMode::Fit, 0, 600, {}},
};

// An odd remainder puts the extra pixel on the right: 1001 - 800 = 201 gives a left bar of 100 and
// a right one of 101. Integer mode takes the smaller whole quotient, so 4000 x 1800 gives min(5,
// 3) = 3.
TEST(WindowScaling, AreaForEachModeAndWindowSize) {
  for (const AreaCase& c : kAreas) {
    EXPECT_EQ(ScaledArea(c.mode, 800, 600, c.windowWidth, c.windowHeight), c.expected) << c.name;
  }
}

TEST(WindowScaling, FitKeepsTheAspectForEveryWindowSize) {
  // The odd steps alternate even and odd sizes, so uneven bars and rounded sides both come up.
  for (int w = 50; w <= 2000; w += 37) {
    for (int h = 50; h <= 2000; h += 41) {
      // One side is rounded to whole pixels, so 4:3 cannot hold exactly: a 50 x 50 window wants a
      // height of 37.5, and 37 or 38 leaves 150 - 148 or 150 - 152, a difference of 2.
      const Rect a = ScaledArea(ScaleMode::Fit, 800, 600, w, h);
      ASSERT_TRUE(a.Width() == w || a.Height() == h) << w << "x" << h;
      ASSERT_GE(a.left, 0);
      ASSERT_GE(a.top, 0);
      ASSERT_LE(a.right, w);
      ASSERT_LE(a.bottom, h);
      // Within a pixel of 4:3 on the side that was computed.
      ASSERT_LE(std::abs(a.Width() * 3 - a.Height() * 4), 4) << w << "x" << h;
    }
  }
}

struct MouseCase {
  const char* name;
  Rect area;
  Point window;
  Point expected;
};

// Fractions are cut, not rounded: y 500 in a height of 1080 is 500 * 600 / 1080 = 277.7, so row
// 277. Positions outside the area are clamped to the nearest edge pixel, which keeps a drag over a
// bar inside the picture.
const MouseCase kMice[] = {
    {"1:1", {0, 0, 800, 600}, {123, 456}, {123, 456}},
    {"twice: both window pixels of one picture pixel", {0, 0, 1600, 1200}, {201, 101}, {100, 50}},
    {"twice: the even one", {0, 0, 1600, 1200}, {200, 100}, {100, 50}},
    {"twice: last pixel", {0, 0, 1600, 1200}, {1599, 1199}, {799, 599}},
    {"left bar goes to the left edge", {240, 0, 1680, 1080}, {10, 500}, {0, 277}},
    {"right bar goes to the right edge", {240, 0, 1680, 1080}, {1900, 500}, {799, 277}},
    {"first pixel after the bar", {240, 0, 1680, 1080}, {240, 0}, {0, 0}},
    {"above the window", {0, 150, 800, 750}, {400, -20}, {400, 0}},
    {"below the bar", {0, 150, 800, 750}, {400, 899}, {400, 599}},
    {"shrunk to half", {0, 50, 400, 350}, {399, 51}, {798, 2}},
};

TEST(WindowScaling, MousePositionsMapToPicturePixels) {
  for (const MouseCase& c : kMice) EXPECT_EQ(WindowToPicture(c.window, c.area, 800, 600), c.expected) << c.name;
}

// Every window pixel of the area shows the picture pixel the mouse maps it
// to, and the window part given for a picture part is exactly the pixels
// that show it.
TEST(WindowScaling, DrawingAndMouseAgreeOnEveryPixel) {
  // Each pixel holds its own row and column, so a read from a wrong place cannot match by chance.
  Bitmap picture(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, uint32_t(y << 8 | x));
  // Same size, twice, 2.5 times behind a left bar of 7, and shrunk to 23 x 17, where some picture
  // pixels are not shown at all.
  for (const Rect& area : {Rect{0, 0, 40, 30}, Rect{0, 0, 80, 60}, Rect{7, 0, 107, 75}, Rect{0, 3, 23, 20}}) {
    // The margin of 5 lies outside the area, and its fill is a value no picture pixel has, so
    // drawing past the edge shows.
    Bitmap shown(area.right + 5, area.bottom + 5, 0xFFFFFFFF);
    ScalePicture(picture, area, Rect{0, 0, shown.width, shown.height}, shown.pixels.data(), shown.width);
    const Rect part{5, 4, 17, 9};
    const Rect showing = PictureToWindow(part, area, 40, 30);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (!area.Contains(x, y)) {
          ASSERT_EQ(shown.GetPixel(x, y), 0xFFFFFFFFu) << "a bar pixel was drawn";
          // The mouse mapping clamps bar positions to an edge pixel, so comparing colours there
          // would fail.
          continue;
        }
        const Point p = WindowToPicture({x, y}, area, 40, 30);
        ASSERT_EQ(shown.GetPixel(x, y), picture.GetPixel(p.x, p.y)) << x << "," << y;
        ASSERT_EQ(showing.Contains(x, y), part.Contains(p.x, p.y)) << x << "," << y;
      }
    }
  }
}

TEST(WindowScaling, IntegerTwiceGivesExactBlocks) {
  Bitmap picture(3, 2);
  for (int i = 0; i < 6; ++i) picture.pixels[size_t(i)] = uint32_t(i + 1);
  Bitmap shown(6, 4);
  // 6 / 3 and 4 / 2 are both 2, so the area is the whole window and each value fills a 2 x 2
  // block.
  ScalePicture(picture, ScaledArea(ScaleMode::Integer, 3, 2, 6, 4), Rect{0, 0, 6, 4}, shown.pixels.data(), 6);
  const std::vector<uint32_t> expected = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6};
  EXPECT_EQ(shown.pixels, expected);
}

TEST(WindowScaling, PartOfTheWindowIsDrawnIntoItsOwnBuffer) {
  Bitmap picture(4, 4);
  for (int i = 0; i < 16; ++i) picture.pixels[size_t(i)] = uint32_t(i);
  const Rect area{0, 0, 8, 8};
  // The single pixel in column 1, row 2 holds 2 * 4 + 1 = 9 and doubles to window columns 2..3 and
  // rows 4..5.
  const Rect part = PictureToWindow(Rect{1, 2, 2, 3}, area, 4, 4);
  EXPECT_EQ(part, (Rect{2, 4, 4, 6}));
  // 99 is no picture value, so an entry left unwritten is seen.
  std::vector<uint32_t> out(4, 99);
  // The buffer starts at the part's own top left corner and its rows are 2 long, not the window's
  // 8.
  ScalePicture(picture, area, part, out.data(), 2);
  EXPECT_EQ(out, (std::vector<uint32_t>{9, 9, 9, 9}));
}

TEST(WindowScaling, WholeMultipleThatFitsTheDesktop) {
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 1024, 768), 1);
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 1920, 1080), 1);
  // The 30 comes off the height: 1570 / 600 gives 2, while 1170 / 600 below gives 1.
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 2560, 1600, 0, 30), 2);
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 2560, 1200, 0, 30), 1) << "the frame counts";
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 3840, 2160), 3);
  EXPECT_EQ(WholeMultipleThatFits(320, 200, 3840, 2160), 10);
  EXPECT_EQ(WholeMultipleThatFits(800, 600, 640, 480), 1) << "never less than once";
}

TEST(WindowScaling, ModeNames) {
  ScaleMode mode = ScaleMode::Resize;
  EXPECT_TRUE(ParseScaleMode("FIT", &mode));
  EXPECT_EQ(mode, ScaleMode::Fit);
  EXPECT_TRUE(ParseScaleMode("integer", &mode));
  EXPECT_EQ(mode, ScaleMode::Integer);
  EXPECT_TRUE(ParseScaleMode("Resize", &mode));
  EXPECT_EQ(mode, ScaleMode::Resize);
  EXPECT_FALSE(ParseScaleMode("stretch", &mode));
  EXPECT_FALSE(ParseScaleMode("", &mode));
  EXPECT_EQ(mode, ScaleMode::Resize) << "unchanged by a refused name";
  // Each name written out must parse back to the mode it came from.
  for (ScaleMode m : {ScaleMode::Resize, ScaleMode::Fit, ScaleMode::Integer}) {
    ASSERT_TRUE(ParseScaleMode(ScaleModeName(m), &mode));
    EXPECT_EQ(mode, m);
  }
}

}  // namespace
}  // namespace nvx::platform
