// The engine's readers of KVPIC and KVBF bytes: every size is checked
// against the bytes there are before anything is read or allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "formats/kvbf/KvbfDecoder.h"
#include "formats/kvpic/KvpicDecoder.h"
#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"

namespace nvx::formats {
namespace {

// 4 x 2 pixels 0x102030 + i, alpha 0x80 when asked for, in two levels.
std::vector<uint8_t> SmallPicture(bool alpha) {
  platform::Bitmap colour(4, 2), grey(4, 2);
  for (size_t i = 0; i < colour.pixels.size(); ++i) {
    colour.pixels[i] = 0x102030u + uint32_t(i);
    grey.pixels[i] = 0x808080u;
  }
  kvpic::ConvertOptions options;
  options.imageCount = 2;
  // The tests compare exact colours such as 0x102031, so filtering is switched off.
  options.filter.filter = false;
  kvpic::PictureLevels levels;
  // A null grey picture asks for levels without alpha. EXPECT is used because gtest's ASSERT
  // macros need a function that returns void.
  EXPECT_TRUE(kvpic::BuildLevels(std::move(colour), alpha ? &grey : nullptr, options, levels, nullptr));
  std::vector<uint8_t> bytes = kvpic::EncodeHeader(levels);
  // The pixels follow the header level by level, starting with level 0, without anything added
  // between them.
  for (int i = 0; i < levels.ImageCount(); ++i) {
    const std::vector<uint8_t> pixels = kvpic::EncodePixels(levels.colour[size_t(i)],
                                                            levels.HasAlpha() ? &levels.alpha[size_t(i)] : nullptr);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  }
  return bytes;
}

// Overwrites four bytes in place, low byte first: 8192 becomes 00 20 00 00. The vector must
// already reach to at + 4.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST(KvpicDecoder, ReadsWhatTheConverterWrites) {
  for (bool alpha : {false, true}) {
    kvpic::Texture texture;
    std::string error;
    std::vector<uint8_t> bytes = SmallPicture(alpha);
    ASSERT_TRUE(kvpic::DecodeKvpic(bytes.data(), bytes.size(), texture, &error)) << error;
    ASSERT_EQ(texture.LevelCount(), 2u);
    EXPECT_EQ(texture.hasAlpha, alpha);
    EXPECT_EQ(texture.SizeOf(1).width, 2);
    EXPECT_EQ(texture.SizeOf(1).height, 1);
    // Pixel (1, 0) is index 1, so its colour is 0x102030 + 1. A picture without alpha must come
    // out opaque, with 0xFF on top.
    EXPECT_EQ(texture.Level(0).At(1, 0), alpha ? 0x80102031u : 0xFF102031u);
  }
}

// Pixels are converted several at a time with a plain tail: 7 x 3 leaves one
// over; every pixel keeps its colour and, where there is one, its alpha.
TEST(KvpicDecoder, ConvertsEveryPixelOfAnOddSize) {
  for (bool alpha : {false, true}) {
    platform::Bitmap colour(7, 3), grey(7, 3);
    for (size_t i = 0; i < colour.pixels.size(); ++i) {
      // Gives neighbouring pixels different values in all three channels, so a swapped channel or
      // a shifted pixel shows: pixel 0 is 0x10E0F0, pixel 1 is 0x1BFE1F.
      colour.pixels[i] = (uint32_t(i) * 0x0B1D2Fu + 0x10E0F0u) & 0xFFFFFFu;
      // The product is cut to one byte and repeated in the three channels: pixel 7 gives 259, cut
      // to 3, so 0x030303.
      grey.pixels[i] = (uint32_t(i) * 37u & 0xFFu) * 0x010101u;
    }
    // Copied now because the colour bitmap is moved into BuildLevels below and can't be relied on
    // afterwards.
    const std::vector<uint32_t> expected = colour.pixels;
    kvpic::ConvertOptions options;
    options.imageCount = 1;
    options.filter.filter = false;
    kvpic::PictureLevels levels;
    ASSERT_TRUE(kvpic::BuildLevels(std::move(colour), alpha ? &grey : nullptr, options, levels, nullptr));
    std::vector<uint8_t> bytes = kvpic::EncodeHeader(levels);
    // The header's size is where the first pixel starts; the alpha check below counts from here.
    const size_t pixelsAt = bytes.size();
    const std::vector<uint8_t> pixels = kvpic::EncodePixels(levels.colour[0], alpha ? &levels.alpha[0] : nullptr);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    kvpic::Texture texture;
    std::string error;
    ASSERT_TRUE(kvpic::DecodeKvpic(bytes.data(), bytes.size(), texture, &error)) << error;
    ASSERT_EQ(texture.LevelCount(), 1u);
    const kvpic::TextureLevel& level = texture.Level(0);
    const std::vector<uint32_t> got(level.pixels, level.pixels + level.Count());
    ASSERT_EQ(got.size(), expected.size());
    std::vector<uint32_t> alphas;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i] & 0xFFFFFFu, expected[i]) << "pixel " << i << (alpha ? " with alpha" : "");
      // A pixel takes four bytes with alpha in the last. The expected alpha comes from the encoded
      // bytes, so the check holds whatever the conversion from grey does to the value.
      const uint32_t written = alpha ? bytes[pixelsAt + i * 4 + 3] : 0xFFu;
      EXPECT_EQ(got[i] >> 24, written) << "pixel " << i;
      alphas.push_back(got[i] >> 24);
    }
    if (alpha) {
      // The first grey is 0 and the last is 20 * 37 cut to a byte, 228. Equal alphas would mean
      // the comparison above had tested one constant value.
      EXPECT_NE(alphas.front(), alphas.back());
    }
  }
}

// Levels are converted when first asked for, in any order and from several
// threads at once; each equals the file's pixels converted one by one, and
// asking again gives the same pixels without converting them twice.
TEST(KvpicDecoder, EachLevelIsConvertedOnFirstUseAsTheFileSays) {
  for (bool alpha : {false, true}) {
    platform::Bitmap colour(37, 21), grey(37, 21);
    for (size_t i = 0; i < colour.pixels.size(); ++i) {
      colour.pixels[i] = (uint32_t(i) * 0x2F1D0Bu + 0x0A0B0Cu) & 0xFFFFFFu;
      grey.pixels[i] = (uint32_t(i) * 53u & 0xFFu) * 0x010101u;
    }
    kvpic::ConvertOptions options;
    // The filter keeps its default here, because the expected pixels are taken from the encoded
    // bytes and not from the source picture.
    options.imageCount = 4;
    kvpic::PictureLevels levels;
    ASSERT_TRUE(kvpic::BuildLevels(std::move(colour), alpha ? &grey : nullptr, options, levels, nullptr));
    std::vector<uint8_t> bytes = kvpic::EncodeHeader(levels);
    // Where each level's pixels start in the file, noted just before they are appended.
    std::vector<size_t> at;
    for (int i = 0; i < levels.ImageCount(); ++i) {
      at.push_back(bytes.size());
      const std::vector<uint8_t> pixels = kvpic::EncodePixels(levels.colour[size_t(i)],
                                                              alpha ? &levels.alpha[size_t(i)] : nullptr);
      bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    }
    // Converts one pixel the plain way: the file's bytes 10 20 31 80 become 0x80102031. Without
    // alpha the fourth byte is ignored and 0xFF is used. It captures by reference, so bytes must
    // not change from here on.
    auto expected = [&](size_t level, size_t i) {
      const uint8_t* b = bytes.data() + at[level] + i * 4;
      return uint32_t(alpha ? b[3] : 0xFF) << 24 | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
    };
    kvpic::Texture texture;
    ASSERT_TRUE(kvpic::DecodeKvpic(bytes.data(), bytes.size(), texture, nullptr));
    ASSERT_EQ(texture.LevelCount(), 4u);
    for (size_t level = 0; level < 4; ++level) {
      // The sizes are asked for before any call of Level, so they must be known without the pixels
      // having been converted.
      EXPECT_EQ(texture.SizeOf(level).width, levels.colour[level].width);
      EXPECT_EQ(texture.SizeOf(level).height, levels.colour[level].height);
    }
    std::vector<std::thread> threads;
    // The four threads ask for levels 3, 2, 1 and 0, one each, so the first use of every level
    // happens in a thread.
    for (int t = 0; t < 4; ++t) threads.emplace_back([&texture, t] { texture.Level(size_t(3 - t % 4)); });
    // Joined before the comparison, and before the texture the threads refer to goes out of scope.
    for (std::thread& thread : threads) thread.join();
    // Another order than the threads used, with level 2 asked for twice.
    for (size_t level : {size_t(2), size_t(0), size_t(3), size_t(1), size_t(2)}) {
      const kvpic::TextureLevel& got = texture.Level(level);
      ASSERT_EQ(got.Count(), size_t(levels.colour[level].width) * size_t(levels.colour[level].height));
      for (size_t i = 0; i < got.Count(); ++i)
        ASSERT_EQ(got.pixels[i], expected(level, i)) << "level " << level << " pixel " << i << " alpha " << alpha;
    }
  }
}

// Read piece by piece, a picture is the one read from memory; a read that
// fails is told apart from damage.
TEST(KvpicDecoder, ReadInPiecesAndReadFailures) {
  const std::vector<uint8_t> bytes = SmallPicture(true);
  // The head (with the first pixels) comes in one read, the rest in another.
  for (size_t failAt : {size_t(0), size_t(1), size_t(2)}) {
    int reads = 0;
    size_t pos = 0;
    kvpic::Texture texture;
    std::string error;
    bool readFailed = false;
    const bool ok = kvpic::ReadKvpic(
        bytes.size(),
        [&](void* into, size_t count) {
          // The counter goes up even for the failing read, and that read copies nothing and leaves
          // pos where it was.
          if (size_t(reads++) == failAt) return false;
          std::memcpy(into, bytes.data() + pos, count);
          pos += count;
          return true;
        },
        texture, &error, &readFailed);
    EXPECT_EQ(ok, failAt >= 2) << failAt;
    // The flag must be set for a failed read and stay clear when the picture was read whole.
    EXPECT_EQ(readFailed, failAt < 2) << failAt;
    if (ok) {
      // No byte may be left unread, which also shows that the two reads together asked for exactly
      // the file's length.
      EXPECT_EQ(pos, bytes.size());
      EXPECT_EQ(texture.Level(0).At(1, 0), 0x80102031u);
    } else {
      EXPECT_EQ(texture.LevelCount(), 0u);
    }
  }
}

TEST(KvpicDecoder, RefusesDamagedPictures) {
  const std::vector<uint8_t> good = SmallPicture(true);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Each case changes one thing in a good picture, so a refusal can be traced to that change. The
  // offsets are counted from the start of the file and the values written low byte first.
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"no images", [](auto& b) { Put32(b, 16, 0); }},
      {"six images", [](auto& b) { Put32(b, 16, 6); }},
      {"not 32-bit", [](auto& b) { Put32(b, 22, 24); }},
      {"channel set", [](auto& b) { Put32(b, 26, 3); }},
      {"enormous width", [](auto& b) { Put32(b, 46, 0xFFFFFFFFu); }},
      {"zero height", [](auto& b) { Put32(b, 50, 0); }},
      {"enormous but in range",
       [](auto& b) {
         // 8192 * 8192 pixels of four bytes would need 268,435,456 bytes, far more than this small
         // file has, so the size must be held against the bytes there are.
         Put32(b, 46, 8192);
         Put32(b, 50, 8192);
       }},
      {"cut in the pixels", [](auto& b) { b.resize(b.size() - 1); }},
      {"cut in the head", [](auto& b) { b.resize(40); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the damage does not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    kvpic::Texture texture;
    std::string error;
    EXPECT_FALSE(kvpic::DecodeKvpic(bytes.data(), bytes.size(), texture, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // A refused picture must leave no half-filled texture behind, besides giving a reason.
    EXPECT_EQ(texture.LevelCount(), 0u) << c.what;
  }
}

// A font of 52 head bytes and 8 bytes for each letter, so 3 letters make 76. The letters run from
// 'a' on and the rest stays zero.
std::vector<uint8_t> FontBytes(uint16_t count) {
  std::vector<uint8_t> bytes(52 + size_t(count) * 8, 0);
  std::memcpy(bytes.data(), "KVBMPFNT", 8);
  std::memcpy(bytes.data() + 12, "GLYPHS", 6);
  // Just the low byte of the count is written, so the count must stay below 256.
  bytes[44] = uint8_t(count);
  bytes[46] = 4;
  bytes[50] = 9;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t* e = bytes.data() + 52 + size_t(i) * 8;
    e[0] = uint8_t('a' + i);
    // Letters lie 5 apart, which gives x 0, 5 and 10 for 'a', 'b' and 'c'.
    e[2] = uint8_t(i * 5);
    e[6] = 5;
  }
  return bytes;
}

TEST(KvbfDecoder, ReadsLettersByCharacter) {
  std::vector<uint8_t> bytes = FontBytes(3);
  kvbf::FontFile font;
  ASSERT_TRUE(kvbf::DecodeKvbf(bytes.data(), bytes.size(), font, nullptr));
  EXPECT_EQ(font.pictureName, "GLYPHS");
  EXPECT_EQ(font.spaceWidth, 4);
  EXPECT_EQ(font.letterHeight, 9);
  EXPECT_TRUE(font.letters['c'].present);
  EXPECT_EQ(font.letters['c'].x, 10);
  // Three letters end at 'c', so 'd' must be marked as absent instead of holding leftover values.
  EXPECT_FALSE(font.letters['d'].present);
}

TEST(KvbfDecoder, RefusesDamagedFonts) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The picture name has the 32 bytes from 12 to 43, so filling them with 'N' leaves no
  // terminator. A count of 200 would need 52 + 200 * 8 = 1652 bytes where there are 76, and 30
  // bytes do not even hold the head.
  const Case cases[] = {
      {"magic", [](auto& b) { b[3] = 'X'; }},
      {"letters past the end", [](auto& b) { b[44] = 200; }},
      {"no picture name", [](auto& b) { std::memset(b.data() + 12, 0, 32); }},
      {"unterminated picture name", [](auto& b) { std::memset(b.data() + 12, 'N', 32); }},
      {"zero height", [](auto& b) { b[50] = 0; }},
      {"cut head", [](auto& b) { b.resize(30); }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so one damage can't hide behind another.
    std::vector<uint8_t> bytes = FontBytes(3);
    c.damage(bytes);
    kvbf::FontFile font;
    std::string error;
    EXPECT_FALSE(kvbf::DecodeKvbf(bytes.data(), bytes.size(), font, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace nvx::formats
