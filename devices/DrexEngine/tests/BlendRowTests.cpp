// The whole-row blends give, pixel for pixel, what BlendPixel gives: every
// alpha against channel values that probe the rounding, at every length and
// offset the four-pixel steps and the tail can meet.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "devices/DrexEngine/render/Blend.h"
#include "devices/DrexEngine/render/BlendRows.h"

namespace nvx::drex {
namespace {

// Each alpha gets 36 edge combinations and 64 random pixels, 25600 pairs in all. The row result is
// compared with BlendPixel one pixel at a time, and pixels past `count` must keep their old value.
TEST(BlendRows, BlendRowOverEqualsBlendPixelForEveryAlpha) {
  // The fixed seed gives the same pixels on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const uint32_t edges[] = {0, 1, 127, 128, 254, 255};
  std::vector<uint32_t> src, dst;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t s : edges)
      for (uint32_t d : edges) {
        // The source's colour bytes are s, d and s ^ d, the frame's are d, s and 255 - s, so one
        // pair tries different channel mixes at once.
        src.push_back(a << 24 | s << 16 | d << 8 | (s ^ d));
        dst.push_back(d << 16 | s << 8 | (255 - s));
      }
    for (int i = 0; i < 64; ++i) {
      src.push_back(a << 24 | (random() & 0xFFFFFF));
      dst.push_back(random() & 0xFFFFFF);
    }
  }
  for (int offset = 0; offset < 4; ++offset) {
    // Lengths 1 and 3 are shorter than one four-pixel step, 4 and 8 divide evenly, and 5, 7 and 61
    // leave a remainder. The last entry runs to the end of the data.
    for (int count : {0, 1, 3, 4, 5, 7, 8, 61, int(src.size()) - offset}) {
      std::vector<uint32_t> blended(dst.begin() + offset, dst.end());
      BlendRowOver(blended.data(), src.data() + offset, count);
      for (int i = 0; i < int(blended.size()); ++i) {
        const uint32_t want = i < count ? BlendPixel(dst[size_t(i + offset)], src[size_t(i + offset)],
                                                     src[size_t(i + offset)] >> 24)
                                        : dst[size_t(i + offset)];
        ASSERT_EQ(blended[size_t(i)], want) << "pixel " << i << " of " << count << " at offset " << offset;
      }
    }
  }
}

// Uses 16 pixels per alpha, 4096 in all, and takes TintPixel followed by BlendPixel as the
// reference.
TEST(BlendRows, TintRowOverEqualsTintThenBlendForEveryAlpha) {
  std::mt19937 random(11);
  std::vector<uint32_t> src, dst;
  for (uint32_t a = 0; a < 256; ++a) {
    src.push_back(a << 24 | 0xFFFFFF);  // a white letter takes the tint as it is
    dst.push_back(random() & 0xFFFFFF);
    for (int i = 0; i < 15; ++i) {
      src.push_back(a << 24 | (random() & 0xFFFFFF));
      dst.push_back(random() & 0xFFFFFF);
    }
  }
  // The tints' top bytes are 255, 255, 128, 0 and 192, so solid, partial and zero alpha are all
  // tried.
  for (uint32_t tint : {0xFFFFFFFFu, 0xFF808080u, 0x80FF0000u, 0x00123456u, 0xC0F1E2D3u}) {
    for (int offset = 0; offset < 4; ++offset) {
      // Gives 4096, 4094, 4092 and 4093 pixels for offsets 0 to 3. At offsets 1 and 2 the row
      // stops one and two pixels before the data ends, and those pixels must stay unchanged.
      const int count = int(src.size()) - offset - offset % 3;
      std::vector<uint32_t> blended(dst.begin() + offset, dst.end());
      TintRowOver(blended.data(), src.data() + offset, count, tint);
      for (int i = 0; i < int(blended.size()); ++i) {
        const uint32_t texel = src[size_t(i + offset)], frame = dst[size_t(i + offset)];
        const uint32_t tinted = TintPixel(texel, tint);
        // A texel with zero alpha must leave the frame pixel exactly as it was, whatever the tint.
        const uint32_t want = i < count && (texel >> 24) != 0 ? BlendPixel(frame, tinted, tinted >> 24) : frame;
        ASSERT_EQ(blended[size_t(i)], want) << "pixel " << i << " tint " << std::hex << tint;
      }
    }
  }
}

// Letters are white with their coverage in alpha: four white texels in a
// row take a shorter way under a solid tint, with the same results.
TEST(BlendRows, TintRowOverOfWhiteLettersEqualsTintThenBlend) {
  std::mt19937 random(13);
  std::vector<uint32_t> src, dst;
  for (uint32_t a = 0; a < 256; ++a) {
    src.push_back(a << 24 | 0xFFFFFF);
    dst.push_back(random() & 0xFFFFFF);
  }
  for (int i = 0; i < 64; ++i) {  // quads that are nearly white, or white next to clear
    // Every fifth texel is one step off white; of the others, multiples of 7 are fully clear and
    // the rest white with random alpha. At offset 0 the first four of these start with an
    // off-white texel, while at offset 1 the group i = 1 to 4 is all white.
    src.push_back(i % 5 == 0 ? (random() & 0xFF000000) | 0xFFFFFE : (i % 7 == 0 ? 0 : (random() | 0xFFFFFF)));
    dst.push_back(random() & 0xFFFFFF);
  }
  // The last tint's alpha is 254, just short of solid, so white texels are also checked under a
  // tint that is not solid.
  for (uint32_t tint : {0xFFFFFFFFu, 0xFF000000u, 0xFF3F80C1u, 0xFEFF0000u}) {
    for (int offset = 0; offset < 4; ++offset) {
      const int count = int(src.size()) - offset - offset % 3;
      std::vector<uint32_t> blended(dst.begin() + offset, dst.end());
      TintRowOver(blended.data(), src.data() + offset, count, tint);
      for (int i = 0; i < int(blended.size()); ++i) {
        const uint32_t texel = src[size_t(i + offset)], frame = dst[size_t(i + offset)];
        const uint32_t tinted = TintPixel(texel, tint);
        const uint32_t want = i < count && (texel >> 24) != 0 ? BlendPixel(frame, tinted, tinted >> 24) : frame;
        ASSERT_EQ(blended[size_t(i)], want) << "pixel " << i << " tint " << std::hex << tint;
      }
    }
  }
}

// Tries four colours with all 256 alphas over 69 frame pixels. The row covers 68 of them,
// including the black one, and the final white pixel must stay untouched.
TEST(BlendRows, FillRowOverEqualsBlendPixelForEveryAlpha) {
  std::mt19937 random(5);
  std::vector<uint32_t> dst;
  for (int i = 0; i < 67; ++i) dst.push_back(random() & 0xFFFFFF);
  dst.push_back(0);
  dst.push_back(0xFFFFFF);
  for (uint32_t rgb : {0x000000u, 0xFFFFFFu, 0x3F80C1u, 0x010203u})
    for (uint32_t a = 0; a < 256; ++a) {
      std::vector<uint32_t> blended = dst;
      FillRowOver(blended.data(), int(blended.size()) - 1, rgb, a);
      for (size_t i = 0; i < blended.size(); ++i)
        ASSERT_EQ(blended[i], i + 1 < blended.size() ? BlendPixel(dst[i], rgb, a) : dst[i])
            << "pixel " << i << " alpha " << a << " colour " << std::hex << rgb;
    }
}

TEST(BlendRows, FillRowOpaqueWritesTheColourOverExactlyTheRow) {
  for (int offset = 0; offset < 4; ++offset)
    for (int count : {0, 1, 3, 4, 5, 7, 8, 61}) {
      // The marker fills 80 pixels, more than the furthest end of 3 + 61 = 64, so a write on
      // either side of the row shows up.
      std::vector<uint32_t> row(80, 0xDEADBEEF);
      FillRowOpaque(row.data() + offset, count, 0x3F80C1);
      for (int i = 0; i < int(row.size()); ++i)
        ASSERT_EQ(row[size_t(i)], i >= offset && i < offset + count ? 0x3F80C1u : 0xDEADBEEFu)
            << "pixel " << i << " of " << count << " at offset " << offset;
    }
}

// Five pixels are one more than a group of four, and the extra element must keep its marker.
// 0x00ABCDEF has zero alpha yet its colour is copied, so alpha is dropped and not used for
// blending.
TEST(BlendRows, CopyRowOpaqueDropsTheAlphaByte) {
  const std::vector<uint32_t> src = {0xFF123456, 0x00ABCDEF, 0x80FFFFFF, 0x01000000, 0x7F010203};
  std::vector<uint32_t> dst(src.size() + 1, 0xDEADBEEF);
  CopyRowOpaque(dst.data(), src.data(), int(src.size()));
  EXPECT_EQ(dst, (std::vector<uint32_t>{0x123456, 0xABCDEF, 0xFFFFFF, 0, 0x010203, 0xDEADBEEF}));
}

}  // namespace
}  // namespace nvx::drex
