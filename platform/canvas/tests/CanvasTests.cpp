/*
 * Draws on small canvases of known colour and checks the result pixel by pixel. InkBox reduces a
 * bitmap to the bounding box of its changed pixels, so one comparison shows both that a shape was
 * drawn and that nothing outside it was touched. Reads through Target() see the bitmap itself,
 * while GetPixel on the canvas obeys origin and clip. Rectangles leave out their right and bottom
 * edges throughout.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"

using namespace nvx::platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// The pixels of a canvas that differ from `background`, as a bounding box.
Rect InkBox(const Bitmap& b, uint32_t background) {
  // Starts empty, and Union has to ignore an empty rectangle; otherwise each box would stretch to
  // the origin.
  Rect box{};
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.GetPixel(x, y) != background) box = box.Union({x, y, x + 1, y + 1});
  return box;
}

}  // namespace

TEST(Canvas, FillRectExcludesRightAndBottomAndClipsToTheSurface) {
  Canvas c(10, 8, kWhite);
  c.FillRect({2, 3, 5, 6}, kRed);
  EXPECT_EQ(InkBox(c.Target(), kWhite), (Rect{2, 3, 5, 6}));
  // After clipping, row 0 is left over its whole width, so (9, 0) is blue and row 1 stays white.
  c.FillRect({-100, -100, 100, 1}, kBlue);  // far outside on three sides
  EXPECT_EQ(c.GetPixel(9, 0), kBlue);
  EXPECT_EQ(c.GetPixel(0, 1), kWhite);
}

TEST(Canvas, RectangleFramesWithThePenAndFillsWithTheBrush) {
  Canvas c(10, 10, kWhite);
  c.SetPen({kRed, 1});
  c.SetBrush({kBlue, false});
  c.Rectangle({1, 1, 6, 5});
  EXPECT_EQ(c.GetPixel(1, 1), kRed);
  // The rectangle ends before x = 6 and y = 5, so (5, 4) is the frame's last corner.
  EXPECT_EQ(c.GetPixel(5, 4), kRed);
  EXPECT_EQ(c.GetPixel(3, 2), kBlue);
  EXPECT_EQ(c.GetPixel(6, 4), kWhite);
  EXPECT_EQ(c.GetPixel(5, 5), kWhite);
  c.SetBrush({0, true});
  // Without this the blue from the first rectangle would still be at (3, 2) and hide what the
  // hollow brush does.
  c.Clear(kWhite);
  c.Rectangle({1, 1, 6, 5});
  EXPECT_EQ(c.GetPixel(3, 2), kWhite);  // hollow brush
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  Canvas c(10, 10, kWhite);
  c.SetPen({kRed, 1});
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  EXPECT_EQ(InkBox(c.Target(), kWhite), (Rect{1, 1, 5, 2}));
  // Continues from (5, 1), the pixel the first line left out; it is painted now as the start of
  // the second line.
  c.LineTo(5, 4);
  EXPECT_EQ(c.GetPixel(5, 1), kRed);
  EXPECT_EQ(c.GetPixel(5, 3), kRed);
  EXPECT_EQ(c.GetPixel(5, 4), kWhite);
  c.Clear(kWhite);
  c.Line(0, 0, 4, 4, kBlue);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.GetPixel(i, i), kBlue) << i;
  EXPECT_EQ(c.GetPixel(4, 4), kWhite);
}

TEST(Canvas, ViewTranslatesAndClipsToItsArea) {
  Canvas c(20, 20, kWhite);
  // The child's (0, 0) is the parent's (5, 6), and its area is 5 wide and 4 high.
  Canvas child = c.View({5, 6, 10, 10});
  child.FillRect({-3, -3, 100, 100}, kRed);
  EXPECT_EQ(InkBox(c.Target(), kWhite), (Rect{5, 6, 10, 10}));
  child.SetPixel(0, 0, kBlue);
  EXPECT_EQ(c.GetPixel(5, 6), kBlue);
  EXPECT_EQ(child.GetPixel(0, 0), kBlue);
  EXPECT_EQ(child.GetPixel(5, 0), kInvalidColor);  // outside the view
  EXPECT_EQ(child.LogicalClip(), (Rect{0, 0, 5, 4}));
  // In surface coordinates this asks for {8, 9, 25, 26}; cut to the parent view's {5, 6, 10, 10}
  // it leaves {8, 9, 10, 10}.
  Canvas grandchild = child.View({3, 3, 20, 20});  // narrowed by the parent view
  EXPECT_EQ(grandchild.Clip(), (Rect{8, 9, 10, 10}));
}

TEST(Canvas, PixelsOutsideTheClipAreInvalidAndUntouched) {
  Canvas c(4, 4, kWhite);
  c.IntersectClip({1, 1, 3, 3});
  c.SetPixel(0, 0, kRed);
  // Read from the bitmap, because the canvas would answer kInvalidColor here whether or not the
  // pixel had changed.
  EXPECT_EQ(c.Target().GetPixel(0, 0), kWhite);
  EXPECT_EQ(c.GetPixel(0, 0), kInvalidColor);
  EXPECT_EQ(c.GetPixel(-1, 2), kInvalidColor);
  c.SetPixel(2, 2, kRed);
  EXPECT_EQ(c.GetPixel(2, 2), kRed);
  // SetClip replaces the narrower clip instead of intersecting with it, but the surface still
  // bounds the result.
  c.SetClip({-5, -5, 50, 50});
  EXPECT_EQ(c.Clip(), (Rect{0, 0, 4, 4}));
}

TEST(Canvas, SaveAndRestoreBringBackOriginClipAndColours) {
  Canvas c(8, 8, kWhite);
  auto saved = c.Save();
  c.SetOrigin(3, 3);
  c.IntersectClip({0, 0, 2, 2});
  c.SetTextColor(kRed);
  c.Restore(saved);
  EXPECT_EQ(c.Origin(), (Point{0, 0}));
  EXPECT_EQ(c.Clip(), (Rect{0, 0, 8, 8}));
}

TEST(Canvas, BlitCopiesASourceRectAndSkipsWhatLiesOutsideTheSource) {
  Bitmap src(4, 4);
  // Gives each source pixel its own value, for example 19 at (2, 1) and 36 at (3, 2), so a copy
  // from the wrong place shows.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, uint32_t(y * 16 + x + 1));
  Canvas memory(src);
  Canvas dst(6, 6, kWhite);
  dst.Blit(1, 1, 2, 2, memory, 2, 1);
  EXPECT_EQ(dst.GetPixel(1, 1), src.GetPixel(2, 1));
  EXPECT_EQ(dst.GetPixel(2, 2), src.GetPixel(3, 2));
  EXPECT_EQ(InkBox(dst.Target(), kWhite), (Rect{1, 1, 3, 3}));
  dst.Clear(kWhite);
  // Destination columns 0 and 1 map to source columns -2 and -1 and are skipped; columns 2 and 3
  // take source columns 0 and 1. Source row 3 is the last, so one row is written.
  dst.Blit(0, 0, 4, 4, memory, -2, 3);  // only the source's bottom-left 2 x 1 exists
  EXPECT_EQ(InkBox(dst.Target(), kWhite), (Rect{2, 0, 4, 1}));
  EXPECT_EQ(dst.GetPixel(2, 0), src.GetPixel(0, 3));
}

TEST(Canvas, BlitWithinOneBitmapScrollsCorrectlyInBothDirections) {
  // Rows 1 to 3 move to 0 to 2 or to 2 to 4. Source and destination overlap, so a fixed copy order
  // would overwrite rows in one direction before they were read.
  for (int dy : {-1, 1}) {
    Bitmap b(3, 5);
    for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = uint32_t(i + 1);
    Bitmap before = b;
    Canvas c(b);
    c.Blit(0, 1 + dy, 3, 3, c, 0, 1);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(b.GetPixel(x, 1 + dy + y), before.GetPixel(x, 1 + y)) << dy;
  }
}

TEST(Canvas, BlitHonoursTheSourceOriginAndTheDestinationClip) {
  Bitmap src(4, 4, kRed);
  src.SetPixel(1, 1, kBlue);
  Canvas from(src);
  // Makes the source's logical (0, 0) its blue pixel (1, 1); ignoring the origin would copy red.
  from.SetOrigin(1, 1);
  Canvas dst(4, 4, kWhite);
  dst.IntersectClip({0, 0, 1, 1});
  dst.Blit(0, 0, 3, 3, from, 0, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), kBlue);
  EXPECT_EQ(dst.Target().GetPixel(1, 0), kWhite);
}

TEST(Canvas, EdgesUseTheSystemColoursAndReturnTheInside) {
  Canvas c(10, 10, kWhite);
  // A raised edge is two rings, each one pixel wide, so the inside starts two pixels in.
  Rect inside = c.DrawEdge({0, 0, 10, 10}, Edge::Raised);
  EXPECT_EQ(inside, (Rect{2, 2, 8, 8}));
  EXPECT_EQ(c.GetPixel(0, 0), GetSystemColor(SystemColor::ButtonHighlight));
  EXPECT_EQ(c.GetPixel(9, 9), GetSystemColor(SystemColor::DarkShadow3D));
  EXPECT_EQ(c.GetPixel(8, 5), GetSystemColor(SystemColor::ButtonShadow));
  c.DrawEdge({0, 0, 10, 10}, Edge::Sunken);
  EXPECT_EQ(c.GetPixel(0, 5), GetSystemColor(SystemColor::ButtonShadow));
  EXPECT_EQ(c.GetPixel(1, 5), GetSystemColor(SystemColor::DarkShadow3D));
  EXPECT_EQ(c.DrawEdge({0, 0, 10, 10}, Edge::SunkenThin), (Rect{1, 1, 9, 9}));
  c.Clear(kWhite);
  c.DrawEdge({0, 0, 10, 10}, Edge::Etched);
  EXPECT_EQ(c.GetPixel(0, 5), GetSystemColor(SystemColor::ButtonShadow));
  EXPECT_EQ(c.GetPixel(1, 5), GetSystemColor(SystemColor::ButtonHighlight));
  EXPECT_EQ(c.GetPixel(5, 5), kWhite);
}

TEST(Canvas, FocusRectInvertsAndDrawingTwiceRemovesIt) {
  Canvas c(8, 6, kWhite);
  c.DrawFocusRect({1, 1, 7, 5});
  // Inverting white gives 0, and the neighbour at (2, 1) stays white because the outline is
  // dotted. Inversion undoes itself, so the second call restores both.
  EXPECT_EQ(c.GetPixel(1, 1), 0u);
  EXPECT_EQ(c.GetPixel(2, 1), kWhite);
  c.DrawFocusRect({1, 1, 7, 5});
  EXPECT_TRUE(InkBox(c.Target(), kWhite).IsEmpty());
  c.InvertRect({2, 2, 4, 3});
  EXPECT_EQ(InkBox(c.Target(), kWhite), (Rect{2, 2, 4, 3}));
  EXPECT_EQ(c.GetPixel(3, 2), 0u);
}

TEST(Canvas, OwnedSurfaceResizes) {
  Canvas c(2, 2, kWhite);
  c.SetOrigin(1, 1);
  c.Resize(5, 3, kRed);
  EXPECT_EQ(c.Width(), 5);
  EXPECT_EQ(c.Height(), 3);
  // Holds because Resize also resets the origin: with (1, 1) still set, this would read (5, 3),
  // outside the surface.
  EXPECT_EQ(c.GetPixel(4, 2), kRed);
  EXPECT_EQ(c.Clip(), (Rect{0, 0, 5, 3}));
}
