/*
 * Checks how the levels of a picture are made: where each is sampled from, when smoothing applies,
 * how alpha turns grey, and which requests are refused. BuildLevels is called directly for colour
 * alone and for refusals, while ConvertPicture is used where an alpha picture has to be made grey,
 * and if needed resized, first. A small gradient gives each position its own colour, so a wrong
 * sample shows at once.
 */
#include <gtest/gtest.h>

#include "formats/kvpic/MipmapBuilder.h"

namespace nvx::kvpic {
namespace {

using platform::Bitmap;
using platform::MakeColor;

Bitmap Gradient4x4() {
  Bitmap b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, MakeColor(uint8_t(16 * x), uint8_t(16 * y), 5));
  return b;
}

// In level 1 the first pixel sees its side neighbour twice, the one below twice and the diagonal
// one four times, so red is (2 x 32 + 4 x 32) / 13 = 14. Level 2 sampled from level 1 would give
// 14, 14, 5 instead of 0, 0, 5.
TEST(MipmapBuilder, FilteredLevelsComeFromTheFullSizePicture) {
  PictureLevels levels;
  std::string error;
  ASSERT_TRUE(BuildLevels(Gradient4x4(), nullptr, ConvertOptions{3, {true, true, 5}}, levels, &error)) << error;
  ASSERT_EQ(levels.ImageCount(), 3);
  EXPECT_FALSE(levels.HasAlpha());
  EXPECT_EQ(levels.colour[0].pixels, Gradient4x4().pixels);
  // Samples (0,0) (2,0) (0,2) (2,2), smoothed in place with wrap, weight 5.
  EXPECT_EQ(levels.colour[1].pixels, (std::vector<uint32_t>{MakeColor(14, 14, 5), MakeColor(19, 16, 5),
                                                            MakeColor(12, 24, 5), MakeColor(21, 22, 5)}));
  // A 1 x 1 level sampled from the full-size picture: its own neighbour everywhere.
  EXPECT_EQ(levels.colour[2].pixels, (std::vector<uint32_t>{MakeColor(0, 0, 5)}));
}

TEST(MipmapBuilder, FilterOffGivesPurePointSamplesForColourAndAlpha) {
  Bitmap alpha(4, 4);
  // Red 3k without green or blue makes grey k, with k = x + 4y; pixel (3, 2) gives 11.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) alpha.SetPixel(x, y, MakeColor(uint8_t(3 * (x + 4 * y)), 0, 0));
  PictureLevels levels;
  ASSERT_TRUE(ConvertPicture(Gradient4x4(), &alpha, ConvertOptions{3, {false, true, 5}}, levels, nullptr));
  ASSERT_EQ(levels.alpha.size(), 3u);
  EXPECT_EQ(levels.colour[1].pixels, (std::vector<uint32_t>{MakeColor(0, 0, 5), MakeColor(32, 0, 5),
                                                            MakeColor(0, 32, 5), MakeColor(32, 32, 5)}));
  EXPECT_EQ(levels.alpha[0].GetPixel(3, 2), MakeColor(11, 11, 11));
  EXPECT_EQ(levels.alpha[1].pixels,
            (std::vector<uint32_t>{MakeColor(0, 0, 0), MakeColor(2, 2, 2), MakeColor(8, 8, 8), MakeColor(10, 10, 10)}));
  EXPECT_EQ(levels.alpha[2].pixels, (std::vector<uint32_t>{0}));
}

TEST(MipmapBuilder, AlphaOfAnotherSizeIsScaledWithFilterWrapAndSoftnessFiveThenGrey) {
  Bitmap picture(4, 1, MakeColor(1, 2, 3));
  Bitmap alpha(2, 1);
  alpha.SetPixel(0, 0, MakeColor(130, 0, 0));
  // The chosen settings (filter off) must not matter for the resize.
  PictureLevels levels;
  // Sampling 2 columns into 4 repeats each one. Grey taken before smoothing would give 30 in the
  // second column, not 31.
  ASSERT_TRUE(ConvertPicture(picture, &alpha, ConvertOptions{1, {false, false, 1}}, levels, nullptr));
  // Red 130 130 0 0 smoothed to 100 93 21 27, then grey = red / 3.
  EXPECT_EQ(levels.alpha[0].pixels, (std::vector<uint32_t>{MakeColor(33, 33, 33), MakeColor(31, 31, 31),
                                                           MakeColor(7, 7, 7), MakeColor(9, 9, 9)}));
}

TEST(MipmapBuilder, RefusesLevelsThePictureCannotHold) {
  // The shorter side, halved images - 1 times, must still be at least 1: 16 halved four times is
  // 1, while 15 rounds down to 0.
  struct Case {
    int width, height, images;
    bool ok;
  } cases[] = {{4, 4, 3, true},    {8, 2, 3, false}, {2, 8, 3, false}, {16, 16, 5, true},
               {15, 16, 5, false}, {1, 1, 1, true},  {1, 1, 2, false}};
  for (const Case& c : cases) {
    PictureLevels levels;
    std::string error;
    bool ok = BuildLevels(Bitmap(c.width, c.height), nullptr, ConvertOptions{c.images, {}}, levels, &error);
    EXPECT_EQ(ok, c.ok) << c.width << "x" << c.height << " " << c.images;
    if (!c.ok) {
      EXPECT_NE(error.find("too small"), std::string::npos) << error;
      EXPECT_EQ(levels.ImageCount(), 0);
    }
  }
}

TEST(MipmapBuilder, RefusesOptionsOutOfRange) {
  struct Case {
    // 64 x 64 has room for six images, so it is the count itself that is refused; softness 0 or 11
    // is an error here, although SmoothInPlace clamps its argument.
    int images, softness;
  } cases[] = {{0, 5}, {6, 5}, {1, 0}, {1, 11}};
  for (const Case& c : cases) {
    PictureLevels levels;
    std::string error;
    EXPECT_FALSE(
        BuildLevels(Bitmap(64, 64), nullptr, ConvertOptions{c.images, {true, true, c.softness}}, levels, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace nvx::kvpic
