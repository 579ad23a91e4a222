/*
 * Pins the smoothing filter, the scaler and the grey conversion to exact pixel values on small
 * bitmaps. RedRow builds a picture with its data in the red channel and Reds reads that channel
 * back, so an expected row is a plain list of numbers. These values include integer rounding and
 * the in-place order, so a change to either shows up here. Larger pictures are compared with
 * ReferenceSmooth, a slow second implementation of the same rule.
 */
#include <gtest/gtest.h>

#include "formats/kvpic/GreyConverter.h"
#include "formats/kvpic/PictureScaler.h"
#include "formats/kvpic/SmoothingFilter.h"

namespace nvx::kvpic {
namespace {

using platform::Bitmap;
using platform::MakeColor;

Bitmap RedRow(std::initializer_list<int> reds, int height = 1) {
  Bitmap b(int(reds.size()), height);
  int x = 0;
  for (int r : reds) {
    for (int y = 0; y < height; ++y) b.SetPixel(x, y, MakeColor(uint8_t(r), 0, 0));
    ++x;
  }
  return b;
}

std::vector<int> Reds(const Bitmap& b) {
  std::vector<int> out;
  for (uint32_t p : b.pixels) out.push_back(platform::RedOf(p));
  return out;
}

TEST(SmoothingFilter, WrapOffLeavesOutsideNeighboursAndKeepsChannelsApart) {
  Bitmap b(3, 1);
  b.SetPixel(0, 0, MakeColor(10, 20, 30));
  b.SetPixel(1, 0, MakeColor(40, 50, 60));
  b.SetPixel(2, 0, MakeColor(70, 80, 90));
  SmoothInPlace(b, false, 5);
  // Weight 5; divisors 6, 7, 6; the middle pixel sees the smoothed left one.
  EXPECT_EQ(b.GetPixel(0, 0), MakeColor(15, 25, 35));
  // Middle red: (5 x 40 + 15 + 70) / 7 = 285 / 7, which rounds down to 40.
  EXPECT_EQ(b.GetPixel(1, 0), MakeColor(40, 50, 60));
  EXPECT_EQ(b.GetPixel(2, 0), MakeColor(65, 75, 85));
}

TEST(SmoothingFilter, SoftnessTenAveragesTheNeighboursOnly) {
  Bitmap b(3, 3);
  b.SetPixel(1, 1, MakeColor(90, 0, 0));
  // Weight 0 drops each pixel's own value. The first corner has three neighbours, 90 / 3 = 30; the
  // centre loses its 90 and becomes the average of its eight neighbours, 120 / 8 = 15.
  SmoothInPlace(b, false, 10);
  EXPECT_EQ(Reds(b), (std::vector<int>{30, 24, 38, 28, 15, 15, 14, 14, 14}));
}

TEST(SmoothingFilter, WrapOnOneRowUsesItsOwnRowAboveAndBelowInPlace) {
  // First pixel: (7 x 130 + 3 x 0 + 3 x 130) / 13 = 100. The last one wraps to that new 100: (3 x
  // 21 + 3 x 100) / 13 = 27.
  Bitmap b = RedRow({130, 130, 0, 0});
  SmoothInPlace(b, true, 5);
  // Each pixel: 7 x own + 3 x left + 3 x right, over 13; left is already smoothed.
  EXPECT_EQ(Reds(b), (std::vector<int>{100, 93, 21, 27}));
}

TEST(SmoothingFilter, SinglePixelKeepsItsValue) {
  struct Case {
    bool wrap;
    // Without wrap, softness 10 leaves divisor 0 and the pixel untouched; with wrap all eight
    // neighbours are the pixel itself, so the average is its own value.
    int softness;
  } cases[] = {{false, 10}, {true, 10}, {false, 5}, {true, 1}};
  for (const Case& c : cases) {
    Bitmap b(1, 1, MakeColor(201, 7, 99));
    SmoothInPlace(b, c.wrap, c.softness);
    EXPECT_EQ(b.GetPixel(0, 0), MakeColor(201, 7, 99)) << c.wrap << " " << c.softness;
  }
}

TEST(PictureScaler, SameSizeComesBackUnfiltered) {
  Bitmap b = RedRow({0, 255, 0});
  // Smoothing would have changed the row: its first red would be 3 x 255 / 13 = 58.
  Bitmap same = ScaleBitmap(b, 3, 1, FilterSettings{true, true, 5});
  EXPECT_EQ(same.pixels, b.pixels);
}

TEST(PictureScaler, PointSamplesWithSinglePrecisionSteps) {
  // 2 -> 24 columns: twelve steps of 1/12 in single precision stay below 1,
  // so column 12 still samples column 0.
  Bitmap b = RedRow({1, 2});
  Bitmap wide = ScaleBitmap(b, 24, 1, FilterSettings{false, true, 5});
  std::vector<int> expected(24, 2);
  for (int i = 0; i < 13; ++i) expected[size_t(i)] = 1;
  EXPECT_EQ(Reds(wide), expected);
}

TEST(PictureScaler, DownscaleTakesEveryOtherPixel) {
  Bitmap b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, MakeColor(uint8_t(x), uint8_t(y), 7));
  // A step of 4 / 2 = 2 samples columns and rows 0 and 2; red and green carry the source position.
  Bitmap half = ScaleBitmap(b, 2, 2, FilterSettings{false, true, 5});
  EXPECT_EQ(half.pixels,
            (std::vector<uint32_t>{MakeColor(0, 0, 7), MakeColor(2, 0, 7), MakeColor(0, 2, 7), MakeColor(2, 2, 7)}));
}

TEST(GreyConverter, AveragesTheThreeChannels) {
  Bitmap b(2, 1);
  b.SetPixel(0, 0, MakeColor(30, 60, 91));
  b.SetPixel(1, 0, MakeColor(255, 255, 254));
  // The sums 181 and 764 do not divide by 3, so both results show the rounding down.
  MakeGrey(b);
  EXPECT_EQ(b.GetPixel(0, 0), MakeColor(60, 60, 60));
  EXPECT_EQ(b.GetPixel(1, 0), MakeColor(254, 254, 254));
}

}  // namespace
}  // namespace nvx::kvpic

namespace nvx::kvpic {
namespace {

// The filter as described, one pixel at a time through coordinates, to hold
// the fast inner path to it on pictures large enough to have one.
void ReferenceSmooth(platform::Bitmap& b, bool wrap, int softness) {
  // Softness is not clamped here, so callers must pass a value already in range to match
  // SmoothInPlace.
  const int weight = 10 - softness;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      uint32_t own = b.GetPixel(x, y);
      int r = weight * platform::RedOf(own), g = weight * platform::GreenOf(own), bl = weight * platform::BlueOf(own);
      int divisor = weight + 8;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dy) continue;
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) {
            if (!wrap) {
              --divisor;
              continue;
            }
            nx = (nx + b.width) % b.width;
            ny = (ny + b.height) % b.height;
          }
          uint32_t n = b.GetPixel(nx, ny);
          r += platform::RedOf(n), g += platform::GreenOf(n), bl += platform::BlueOf(n);
        }
      }
      if (divisor)
        b.SetPixel(x, y, platform::MakeColor(uint8_t(r / divisor), uint8_t(g / divisor), uint8_t(bl / divisor)));
    }
  }
}

TEST(SmoothingFilter, MatchesThePixelByPixelRuleOnLargerPictures) {
  uint32_t seed = 7;
  // 37 x 23 has long inner stretches, 3 x 3 a single inner pixel, and the two sizes with a side of
  // 2 none.
  for (auto [w, h] : {std::pair{37, 23}, std::pair{2, 9}, std::pair{9, 2}, std::pair{3, 3}}) {
    Bitmap picture(w, h);
    for (uint32_t& p : picture.pixels) {
      seed = seed * 1664525u + 1013904223u;
      // The shift leaves the top byte 0, as it is in smoothed pixels, so whole words can be
      // compared.
      p = seed >> 8;
    }
    for (bool wrap : {false, true}) {
      for (int softness : {1, 5, 9, 10}) {
        Bitmap fast = picture;
        Bitmap reference = picture;
        SmoothInPlace(fast, wrap, softness);
        ReferenceSmooth(reference, wrap, softness);
        EXPECT_EQ(fast.pixels, reference.pixels) << w << "x" << h << " wrap " << wrap << " softness " << softness;
      }
    }
  }
}

}  // namespace
}  // namespace nvx::kvpic
