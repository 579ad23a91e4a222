/*
 * Checks the BMP decoder against small files built byte by byte in memory. Headers writes the file
 * and info headers, each test appends its palette and pixel data, and Decode with ExpectPixels
 * compares the result, listed top row first. Most pictures are stored bottom-up, so the first
 * stored row is the last one expected. Later tests cover broken input, where a failure has to give
 * a message and an empty bitmap, as well as the caller's pixel limit and loading from disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/canvas/Bitmap.h"

using namespace nvx::platform;

namespace {

using Bytes = std::vector<uint8_t>;

// BMP numbers are little-endian, so the low byte goes first.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Append(Bytes& b, std::initializer_list<int> bytes) {
  for (int v : bytes) b.push_back(uint8_t(v));
}

// The tests fill this by position, as in {2, -2, 8, 0, 3}, so the order of the fields matters. A
// negative height marks a picture stored top row first.
struct Info {
  int32_t width;
  int32_t height;
  uint16_t bpp;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  uint32_t headerSize = 40;
  uint16_t planes = 1;
};

// File header and info header; the palette and pixels are appended by hand.
// `paletteBytes` places the pixel offset after that many bytes past the header.
Bytes Headers(const Info& info, size_t paletteBytes) {
  Bytes b;
  Append(b, {'B', 'M'});
  Put32(b, 0);  // file size: not relied on
  Put32(b, 0);
  // The pixel offset counts from the start of the file, whose own header takes 14 bytes.
  Put32(b, uint32_t(14 + info.headerSize + paletteBytes));
  Put32(b, info.headerSize);
  // The 12-byte core header has 16-bit sizes and ends after the bit depth: it has no compression
  // or colour count.
  if (info.headerSize == 12) {
    Put16(b, uint16_t(info.width));
    Put16(b, uint16_t(info.height));
    Put16(b, info.planes);
    Put16(b, info.bpp);
    return b;
  }
  Put32(b, uint32_t(info.width));
  Put32(b, uint32_t(info.height));
  Put16(b, info.planes);
  Put16(b, info.bpp);
  Put32(b, info.compression);
  Put32(b, 0);  // image size
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, info.colorsUsed);
  Put32(b, 0);
  b.resize(14 + info.headerSize, 0);  // v4 / v5 fields stay zero unless set later
  return b;
}

void PutColor(Bytes& b, uint32_t rgb) { Append(b, {BlueOf(rgb), GreenOf(rgb), RedOf(rgb), 0}); }

Bitmap Decode(const Bytes& b) {
  Bitmap out;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. After
  // a failure the test goes on with whatever is in the bitmap.
  EXPECT_TRUE(DecodeBmp(b.data(), b.size(), out, &error)) << error;
  return out;
}

void ExpectPixels(const Bitmap& bmp, int w, int h, const std::vector<uint32_t>& expected) {
  ASSERT_EQ(bmp.width, w);
  ASSERT_EQ(bmp.height, h);
  EXPECT_EQ(bmp.pixels, expected);
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kDim = 0x101010;

}  // namespace

// The leftmost pixel is the highest bit, so 0x80 reads as 1, 0. Each row takes one byte and is
// padded to four.
TEST(BmpDecoder, OneBitTwoByTwoBottomUp) {
  Bytes b = Headers({2, 2, 1}, 8);
  PutColor(b, kRed);           // index 0
  PutColor(b, kBlue);          // index 1
  Append(b, {0x80, 0, 0, 0});  // stored first = bottom row: 1, 0
  Append(b, {0x40, 0, 0, 0});  // top row: 0, 1
  ExpectPixels(Decode(b), 2, 2, {kRed, kBlue, kBlue, kRed});
}

TEST(BmpDecoder, FourBitOddWidthIgnoresPaddingAndCountZeroMeansSixteen) {
  Bytes b = Headers({3, 2, 4}, 64);
  // Three different channel values per entry, so that a swapped channel or a wrong index shows up.
  for (int i = 0; i < 16; ++i) PutColor(b, MakeColor(uint8_t(i * 16), uint8_t(i * 16 + 1), uint8_t(i * 16 + 2)));
  auto pal = [](int i) { return MakeColor(uint8_t(i * 16), uint8_t(i * 16 + 1), uint8_t(i * 16 + 2)); };
  Append(b, {0x12, 0x37, 0xAA, 0xAA});  // bottom: 1 2 3, nibble 7 lies past the width
  Append(b, {0xFE, 0xD0, 0xAA, 0xAA});  // top: 15 14 13
  ExpectPixels(Decode(b), 3, 2, {pal(15), pal(14), pal(13), pal(1), pal(2), pal(3)});
}

TEST(BmpDecoder, EightBitTopDownWithShortPalette) {
  // Three colours take 12 bytes. The negative height means that 0, 1 is the top row.
  Bytes b = Headers({2, -2, 8, 0, 3}, 12);
  PutColor(b, kRed);
  PutColor(b, kGreen);
  PutColor(b, kBlue);
  Append(b, {0, 1, 0xAA, 0xAA, 2, 5, 0xAA, 0xAA});  // index 5 is past the palette: black
  ExpectPixels(Decode(b), 2, 2, {kRed, kGreen, kBlue, 0});
}

TEST(BmpDecoder, HugeColourCountIsBoundedByTheRoomBeforeThePixels) {
  // The count claims over four billion colours, but the 8 bytes before the pixels hold just two.
  // Index 200 therefore has to come out black.
  Bytes b = Headers({3, 1, 8, 0, 0xFFFFFFFF}, 8);
  PutColor(b, kRed);
  PutColor(b, kGreen);
  Append(b, {0, 1, 200, 0});
  ExpectPixels(Decode(b), 3, 1, {kRed, kGreen, 0});
}

TEST(BmpDecoder, TwentyFourBitRowsArePadded) {
  // Two pixels take 6 bytes and are padded to 8. Bytes are stored blue first, so 7, 8, 9 is
  // 0x090807.
  Bytes b = Headers({2, 2, 24}, 0);
  Append(b, {1, 2, 3, 4, 5, 6, 0, 0});     // bottom row
  Append(b, {7, 8, 9, 10, 11, 12, 0, 0});  // top row
  ExpectPixels(Decode(b), 2, 2, {0x090807, 0x0C0B0A, 0x030201, 0x060504});
}

TEST(BmpDecoder, ThirtyTwoBitDropsAlpha) {
  Bytes b = Headers({1, 2, 32}, 0);
  // The fourth bytes differ, 0xFF and 0x00, and neither may reach the result.
  Append(b, {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x00});
  ExpectPixels(Decode(b), 1, 2, {0x665544, 0x332211});
}

TEST(BmpDecoder, V5HeaderBitFieldsInsideTheHeader) {
  Bytes b = Headers({1, 1, 32, 3, 0, 124}, 0);
  // The masks start right after the first 40 bytes of the info header, inside the 124-byte V5
  // header.
  size_t masks = 14 + 40;
  Bytes m;
  // Red is put in the lowest byte, the reverse of the usual order. Ignoring the masks would give
  // 0x332211 instead of 0x112233.
  Put32(m, 0x000000FF);
  Put32(m, 0x0000FF00);
  Put32(m, 0x00FF0000);
  std::copy(m.begin(), m.end(), b.begin() + masks);
  Append(b, {0x11, 0x22, 0x33, 0x44});
  ExpectPixels(Decode(b), 1, 1, {0x112233});
}

TEST(BmpDecoder, V4HeaderTwentyFourBit) {
  // The offset has to follow the 108-byte header: the pixels start at 122, not at 54.
  Bytes b = Headers({1, 1, 24, 0, 0, 108}, 0);
  Append(b, {1, 2, 3, 0});
  ExpectPixels(Decode(b), 1, 1, {0x030201});
}

TEST(BmpDecoder, SixteenBitDefaultsToFiveFiveFive) {
  Bytes b = Headers({4, 1, 16}, 0);
  // Little-endian words 0x7C00, 0x03E0, 0x001F and 0x4210; the last has 16 in each channel.
  Append(b, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42});
  // 16 of 31 scales to (16 * 255 + 15) / 31 = 132.
  ExpectPixels(Decode(b), 4, 1, {kRed, kGreen, kBlue, 0x848484});
}

TEST(BmpDecoder, SixteenBitFieldsAfterAnInfoHeader) {
  // With a 40-byte header the three masks follow it, in the 12 bytes before the pixels.
  Bytes b = Headers({3, 1, 16, 3}, 12);
  Put32(b, 0xF800);
  Put32(b, 0x07E0);
  Put32(b, 0x001F);
  // The third pixel, 0x0020, is green 1 of 63, which scales to 4. Read as five-bit green it would
  // be about 8, so this pixel tells the two layouts apart.
  Append(b, {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0, 0});
  ExpectPixels(Decode(b), 3, 1, {kRed, kGreen, 0x000400});
}

TEST(BmpDecoder, CoreHeaderWithThreeBytePalette) {
  // Core palettes have three bytes per colour without a reserved one, so two colours take 6 bytes.
  Bytes b = Headers({2, 1, 1, 0, 0, 12}, 6);
  Append(b, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});  // red, blue
  Append(b, {0x40, 0, 0, 0});
  ExpectPixels(Decode(b), 2, 1, {kRed, kBlue});
}

TEST(BmpDecoder, Rle8WithDeltaAbsoluteRunAndSkippedPixels) {
  Bytes b = Headers({4, 3, 8, 1, 4}, 16);
  // Index 0 is deliberately not black: pixels the stream skips must be 0, not the first palette
  // colour.
  PutColor(b, kDim);
  PutColor(b, kRed);
  PutColor(b, kGreen);
  PutColor(b, kBlue);
  Append(b, {3, 1,              // file row 0: 1 1 1
             0, 0,              // end of line
             0, 2, 1, 1,        // delta: x 1, file row 2
             0, 3, 2, 3, 2, 0,  // absolute: 2 3 2, padded to even
             0, 1});            // end of bitmap
  // File row 2 is the top row here, and file row 1, which the delta jumps over, stays black.
  ExpectPixels(Decode(b), 4, 3,
               {0, kGreen, kBlue, kGreen,  //
                0, 0, 0, 0,                //
                kRed, kRed, kRed, 0});
}

TEST(BmpDecoder, Rle4EncodedAndPaddedAbsoluteRuns) {
  Bytes b = Headers({5, 2, 4, 2, 8}, 32);
  for (int i = 0; i < 8; ++i) PutColor(b, uint32_t(i) * 0x111111);
  // An encoded run alternates the two nibbles of its byte, so 5, 0x12 gives 1 2 1 2 1. In the
  // absolute run the low nibble of 0x70 is filler.
  Append(b, {5, 0x12,                    // file row 0: 1 2 1 2 1
             0, 0,                       // end of line
             0, 5, 0x34, 0x56, 0x70, 0,  // absolute: 3 4 5 6 7, three bytes padded to four
             0, 1});
  auto c = [](int i) { return uint32_t(i) * 0x111111; };
  ExpectPixels(Decode(b), 5, 2, {c(3), c(4), c(5), c(6), c(7), c(1), c(2), c(1), c(2), c(1)});
}

TEST(BmpDecoder, RleRunsPastTheRowEndAreDropped) {
  Bytes b = Headers({2, 1, 8, 1, 2}, 8);
  PutColor(b, kRed);
  PutColor(b, kGreen);
  // A run of 200 on a row of two pixels: the surplus is dropped and decoding still succeeds.
  Append(b, {200, 1, 0, 1});
  ExpectPixels(Decode(b), 2, 1, {kGreen, kGreen});
}

TEST(BmpDecoder, MalformedInputsFailWithAMessage) {
  // Overwrites four bytes of a copy, low byte first. On a 16-bit field it also replaces the field
  // after it, which is why the plane count case puts 24 back as the bit depth.
  auto with = [](Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
    return b;
  };
  Bytes rgb24 = Headers({2, 2, 24}, 0);
  Append(rgb24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  Bytes pal8 = Headers({1, 1, 8, 0, 1}, 4);
  PutColor(pal8, kRed);
  Append(pal8, {0, 0, 0, 0});
  // The header and palette of an RLE picture without any stream; the cases append their own broken
  // one.
  Bytes rle8 = Headers({4, 2, 8, 1, 1}, 4);
  PutColor(rle8, kRed);
  auto rle = [&](std::initializer_list<int> stream) {
    Bytes b = rle8;
    Append(b, stream);
    return b;
  };
  // Byte positions from the start of the file: the info header begins at 14, with the width four
  // bytes into it.
  const size_t kOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBpp = 28, kCompression = 30;
  struct Case {
    int number;
    Bytes data;
    const char* message;
  };
  // Each case breaks one thing and expects the exact text. Offset 54 in case 18 leaves no room for
  // a palette after the headers. Cases 25 and 26 also set the depth to 0 and still expect the
  // message about the compression.
  const Case cases[] = {
      {1, {}, "not a BMP file (no BM signature)"},
      {2, {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a BMP file (no BM signature)"},
      {3, {'B', 'M'}, "truncated file header"},
      {4, with(rgb24, kHeaderSize, 20), "unsupported header size 20"},
      {5, Bytes(rgb24.begin(), rgb24.begin() + 30), "truncated info header"},
      {6, with(rgb24, kWidth, 0), "empty or negative width or height"},
      {7, with(rgb24, kWidth, uint32_t(-5)), "empty or negative width or height"},
      {8, with(rgb24, kHeight, 0), "empty or negative width or height"},
      {9, with(rgb24, kWidth, 20000), "picture too large (20000 x 2)"},
      {10, with(with(rgb24, kWidth, 16384), kHeight, 16384), "picture too large (16384 x 16384)"},
      {11, with(rgb24, kBpp, 2 | (0 << 16)), "unsupported bit depth 2"},
      {12, with(rgb24, kCompression, 1), "RLE compression does not match the bit depth"},
      {13, with(rle8, kHeight, uint32_t(-2)), "RLE bitmap stored top-down"},
      {14, with(rgb24, kCompression, 3), "bit fields need 16 or 32 bits per pixel"},
      {15, with(rgb24, kCompression, 4), "unsupported compression 4 (a JPEG stream)"},
      {16, with(rgb24, kOffset, 5000), "pixel data offset outside the file"},
      {17, with(rgb24, kOffset, 20), "pixel data offset outside the file"},
      {18, with(pal8, kOffset, 54), "missing colour table"},
      {19, Bytes(rgb24.begin(), rgb24.end() - 6), "truncated pixel data"},
      {20, rle({3, 0}), "truncated RLE data"},
      {21, rle({0, 2, 1}), "truncated RLE delta"},
      {22, rle({0, 10, 1, 2, 3}), "truncated RLE absolute run"},
      {23, Headers({1, 1, 16, 3}, 0), "truncated bit-field masks"},
      {24, with(rgb24, kPlanes, 2 | (24 << 16)), "plane count is not 1"},
      {25, with(with(rgb24, kBpp, 0), kCompression, 4), "unsupported compression 4 (a JPEG stream)"},
      {26, with(with(rgb24, kBpp, 0), kCompression, 5), "unsupported compression 5 (a PNG stream)"},
      {27, with(rgb24, kCompression, 6), "unsupported compression 6"},
  };
  for (const Case& c : cases) {
    // Starts with pixels in it, so the check below proves that a failed decode clears the bitmap.
    Bitmap out(3, 3);
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.data.data(), c.data.size(), out, &error)) << "case " << c.number;
    EXPECT_EQ(error, c.message) << "case " << c.number;
    EXPECT_TRUE(out.pixels.empty()) << "case " << c.number;
  }
}

TEST(BmpDecoder, EveryTruncationOfAValidFileFailsOrDecodesCleanly) {
  Bytes rle = Headers({4, 3, 8, 1, 2}, 8);
  PutColor(rle, kRed);
  PutColor(rle, kGreen);
  Append(rle, {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 1, 0, 1, 0, 0, 1});
  Bytes rgb = Headers({3, 3, 24}, 0);
  rgb.resize(rgb.size() + 36, 0x5A);
  for (const Bytes* full : {&rle, &rgb}) {
    // Tries every shorter length from 0 up. Some cuts may still decode, so only the state after a
    // failure is checked.
    for (size_t n = 0; n < full->size(); ++n) {
      Bytes cut(full->begin(), full->begin() + n);  // its own allocation, so ASan sees reads past n
      Bitmap out;
      std::string error;
      if (!DecodeBmp(cut.data(), cut.size(), out, &error)) {
        EXPECT_FALSE(error.empty()) << n;
        EXPECT_TRUE(out.pixels.empty()) << n;
      }
    }
  }
}

TEST(BmpDecoder, PixelLimitOfTheCallerApplies) {
  Bytes b = Headers({64, 64, 24}, 0);
  // A row of 64 pixels takes 192 bytes, already a multiple of four, so there is no padding.
  b.resize(b.size() + 64 * 64 * 3, 0);
  Bitmap out;
  std::string error;
  // The last argument limits the number of pixels: 64 * 64 is 4096, which fails against 1000 and
  // passes at exactly 4096.
  EXPECT_FALSE(DecodeBmp(b.data(), b.size(), out, &error, 1000));
  EXPECT_EQ(error, "picture too large (64 x 64)");
  EXPECT_TRUE(DecodeBmp(b.data(), b.size(), out, &error, 4096));
}

TEST(BmpDecoder, LoadBmpFileReadsAFileAndNamesItInErrors) {
  // The process id keeps test runs at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("nvx-canvas-bmp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Bytes b = Headers({1, 1, 24}, 0);
  Append(b, {1, 2, 3, 0});
  std::string good = (dir / "good.bmp").string(), bad = (dir / "bad.bmp").string();
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // it is loaded.
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  // A correct signature, but only four bytes of the 14-byte file header.
  std::ofstream(bad, std::ios::binary) << "BMxx";
  Bitmap out;
  std::string error;
  ASSERT_TRUE(LoadBmpFile(good.c_str(), out, &error)) << error;
  EXPECT_EQ(out.pixels, std::vector<uint32_t>{0x030201});
  EXPECT_FALSE(LoadBmpFile(bad.c_str(), out, &error));
  EXPECT_EQ(error, bad + ": truncated file header");
  EXPECT_FALSE(LoadBmpFile((dir / "missing.bmp").c_str(), out, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}
