/*
 * Checks the bytes of written KVPIC files and how the writer fails. The first tests run the whole
 * path on real files in a scratch folder: ConvertPicture makes the levels, WriteKvpic writes them,
 * and the bytes are read back and compared. The failure tests build PictureLevels by hand and,
 * where needed, swap in a file system of fake functions. PrintRecorder is reached through static
 * calls, so a test clears it before the call whose message it checks.
 */
#include <gtest/gtest.h>

#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "testing/ContentFixtures.h"

namespace nvx::kvpic {
namespace {

using platform::Bitmap;
using platform::MakeColor;
using test::FileSystem;
using test::Le32;
using test::PrintRecorder;
using test::ReadBytes;
using test::ScratchFolder;

TEST(KvpicWriter, OneImageWithoutAlphaFromABmpFile) {
  ScratchFolder dir;
  Bitmap source(2, 1);
  source.SetPixel(0, 0, MakeColor(0x11, 0x22, 0x33));
  source.SetPixel(1, 0, MakeColor(0xA0, 0xB0, 0xC0));
  test::WriteBmp(dir.File("in.bmp"), source);
  Bitmap loaded;
  std::string error;
  ASSERT_TRUE(platform::LoadBmpFile(dir.File("in.bmp").c_str(), loaded, &error)) << error;

  PictureLevels levels;
  ASSERT_TRUE(ConvertPicture(loaded, nullptr, ConvertOptions{}, levels, &error)) << error;
  ASSERT_TRUE(WriteKvpic(FileSystem(), nullptr, dir.File("out.kvp").c_str(), levels));
  // Numbers are stored low byte first. The pixels begin at byte 54, each as red, green, blue and a
  // fourth byte that is 0 without alpha.
  const std::vector<uint8_t> expected = {'K',  '.',  'V',  '.', 'P',  'I',  'C',  'T', 1, 0, 0,    0,
                                         1,    0,    0,    0,   1,    0,    0,    0,          // magic, 1, 1, count
                                         0,    0,    32,   0,   0,    0,    7,    0,   0, 0,  // 0, bits, channels
                                         0xFF, 0,    0,    0,   0,    0xFF, 0,    0,   0, 0, 0xFF, 0,  // masks
                                         2,    0,    0,    0,   1,    0,    0,    0,   0, 0, 0,    0,  // size, zero
                                         0x11, 0x22, 0x33, 0,   0xA0, 0xB0, 0xC0, 0};
  EXPECT_EQ(ReadBytes(dir.File("out.kvp")), expected);
}

TEST(KvpicWriter, AlphaWithThreeImagesWritesFourMasksThreeSizesAndGreyAlpha) {
  ScratchFolder dir;
  Bitmap picture(4, 4);
  Bitmap alpha(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      picture.SetPixel(x, y, MakeColor(uint8_t(16 * x), uint8_t(16 * y), 5));
      alpha.SetPixel(x, y, MakeColor(uint8_t(x + 4 * y), uint8_t(2 * (x + 4 * y)), 0));  // grey = x + 4y
    }
  }
  PictureLevels levels;
  ASSERT_TRUE(ConvertPicture(picture, &alpha, ConvertOptions{3, {false, true, 5}}, levels, nullptr));
  ASSERT_TRUE(WriteKvpic(FileSystem(), nullptr, dir.File("a.kvp").c_str(), levels));
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("a.kvp"));
  // 30 bytes up to the masks, then 4 masks, 3 pairs of width and height and a closing zero: 30 +
  // 16 + 24 + 4 = 74. The levels add 16, 4 and 1 pixels of 4 bytes, 158 bytes in all.
  ASSERT_EQ(bytes.size(), 74u + 4 * (16 + 4 + 1));
  EXPECT_EQ(Le32(bytes, 16), 3u);
  EXPECT_EQ(Le32(bytes, 26), 15u);
  EXPECT_EQ(Le32(bytes, 30), 0x000000FFu);
  EXPECT_EQ(Le32(bytes, 34), 0x0000FF00u);
  EXPECT_EQ(Le32(bytes, 38), 0x00FF0000u);
  EXPECT_EQ(Le32(bytes, 42), 0xFF000000u);
  const uint32_t sizes[] = {4, 4, 2, 2, 1, 1, 0};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Le32(bytes, 46 + 4 * i), sizes[i]) << i;
  // Full size, pixel (3, 2): red 48, green 32, blue 5, alpha 11.
  const size_t at = 74 + 4 * (2 * 4 + 3);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4), (std::vector<uint8_t>{48, 32, 5, 11}));
  // Level 1 starts at 138: samples (0,0) (2,0) (0,2) (2,2); level 2 at 154.
  const std::vector<uint8_t> small(bytes.begin() + 138, bytes.end());
  // Each group of four is red, green, blue, alpha; the sample (2, 2) gives 32, 32, 5 and alpha 2 +
  // 4 x 2 = 10.
  EXPECT_EQ(small, (std::vector<uint8_t>{0, 0, 5, 0, 32, 0, 5, 2, 0, 32, 5, 8, 32, 32, 5, 10, 0, 0, 5, 0}));
}

TEST(KvpicWriter, OpenFailureIsPrinted) {
  ScratchFolder dir;
  PictureLevels levels;
  levels.colour.push_back(Bitmap(1, 1));
  PrintRecorder::Clear();
  // The folder in this path is never created, so the open fails.
  std::string path = dir.File("missing/out.kvp");
  EXPECT_FALSE(WriteKvpic(FileSystem(), PrintRecorder::Record, path.c_str(), levels));
  EXPECT_EQ(PrintRecorder::Text(), "KVPIC Creator: Could not open output file '" + path + "'!\n");
}

// A file system whose files take no bytes.
FileHandle* FakeOpen(const char*) { return reinterpret_cast<FileHandle*>(0x1); }
int FailingWrite(FileHandle*, const void*, int) { return 0; }
NvxFlag FakeClose(FileHandle*) { return 1; }

// FakeOpen hands out a non-null handle that none of the fakes reads through, so the writer gets
// past opening and meets the failure in Write.
TEST(KvpicWriter, ShortWriteIsAFailure) {
  IFileSystem fs{};
  fs.OpenWrite = FakeOpen;
  fs.Write = FailingWrite;
  fs.Close = FakeClose;
  PictureLevels levels;
  levels.colour.push_back(Bitmap(1, 1));
  PrintRecorder::Clear();
  EXPECT_FALSE(WriteKvpic(fs, PrintRecorder::Record, "x.kvp", levels));
  EXPECT_EQ(PrintRecorder::Text(), "KVPIC Creator: Could not write output file 'x.kvp'!\n");
}

TEST(KvpicWriter, RefusesAlphaImagesOfAnotherSize) {
  PictureLevels levels;
  levels.colour.push_back(Bitmap(2, 2));
  levels.alpha.push_back(Bitmap(1, 2));
  // Opening would succeed here and Write is left unset, so the refusal has to come from the size
  // check, before a byte is written. Only the widths differ, 2 against 1.
  IFileSystem fs{};
  fs.OpenWrite = FakeOpen;
  EXPECT_FALSE(WriteKvpic(fs, nullptr, "x.kvp", levels));
}

}  // namespace
}  // namespace nvx::kvpic
