/*
 * Checks the letter order, the measuring of both kinds of sheet and the bytes of the finished
 * font. The measuring tests use small bitmaps made in memory, so the expected positions can be
 * counted by hand. The writer tests go through a scratch folder for the real bytes and through
 * substitute file functions for a write that fails. Offsets in the file are given as plain
 * numbers, so a changed layout shows up here.
 */
#include <gtest/gtest.h>

#include <set>

#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/KvbfWriter.h"
#include "formats/kvbf/LetterOrder.h"
#include "testing/ContentFixtures.h"

namespace nvx::kvbf {
namespace {

using platform::Bitmap;
using test::FileSystem;
using test::Le16;
using test::Le32;
using test::PrintRecorder;
using test::ReadBytes;
using test::ScratchFolder;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

TEST(LetterOrder, FollowsTheFixedOrder) {
  const auto& codes = LetterCodes();
  const std::pair<int, uint16_t> samples[] = {{0, 'a'},   {25, 'z'},  {26, 'A'},  {51, 'Z'},  {52, '^'}, {53, '1'},
                                              {61, '9'},  {62, '0'},  {63, 0xB0}, {64, '!'},  {65, '"'}, {66, 0xA7},
                                              {70, '/'},  {79, '#'},  {80, '\''}, {86, '_'},  {87, '@'}, {89, '\\'},
                                              {90, 0xB2}, {91, 0xE4}, {94, 0xC4}, {96, 0xDC}, {97, 0xDF}};
  for (auto [index, code] : samples) EXPECT_EQ(codes[size_t(index)], code) << index;
  // The samples leave gaps; a set of 98 distinct codes shows that no code fills two places.
  std::set<uint16_t> distinct(codes.begin(), codes.end());
  EXPECT_EQ(distinct.size(), 98u);
}

TEST(FontMeasurer, FixedSheetFillsRowsOfTen) {
  FontParams p;
  p.letterWidth = 16;
  p.letterHeight = 16;
  FontLayout layout;
  ASSERT_TRUE(MeasureFont(Bitmap(160, 160), p, layout, nullptr));
  EXPECT_EQ(layout.letterHeight, 16);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(layout.letters[size_t(i)].x, 16 * i) << i;
    EXPECT_EQ(layout.letters[size_t(i)].y, 0) << i;
    EXPECT_EQ(layout.letters[size_t(i)].width, 16) << i;
  }
  EXPECT_EQ(layout.letters[10].x, 0);
  EXPECT_EQ(layout.letters[10].y, 16);
  // Letter 97 is in row 9 at column 7, since 97 = 9 x 10 + 7.
  EXPECT_EQ(layout.letters[97].x, 7 * 16);
  EXPECT_EQ(layout.letters[97].y, 9 * 16);
}

// Two rows of framed letters (widths 3, 2 and 4, 3; height 4) with the
// start point on the top-left frame corner at (2, 3).
Bitmap FramedSheet() {
  Bitmap b(11, 14, kWhite);
  auto line = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) b.SetPixel(x, y, kBlack);
  };
  auto columns = [&](int y0, std::initializer_list<int> xs) {
    for (int y = y0; y < y0 + 4; ++y)
      for (int x : xs) b.SetPixel(x, y, kBlack);
  };
  line(3, 2, 9);
  // Frame columns at 2, 6 and 9 leave pixels 3 to 5 and 7 to 8, the widths 3 and 2.
  columns(4, {2, 6, 9});
  line(8, 0, 9);
  // Here the gaps are pixels 1 to 4 and 6 to 8, the widths 4 and 3.
  columns(9, {0, 5, 9});
  line(13, 0, 9);
  b.SetPixel(4, 5, 0xFF0000);  // a letter's own pixels are not frame
  return b;
}

TEST(FontMeasurer, FramedSheetMeasuresInsideTheFrames) {
  FontParams p;
  p.framed = true;
  p.startX = 2;
  p.startY = 3;
  FontLayout layout;
  ASSERT_TRUE(MeasureFont(FramedSheet(), p, layout, nullptr));
  EXPECT_EQ(layout.letterHeight, 4);
  struct Expected {
    int index, x, y, width;
  } expected[] = {
      {0, 3, 4, 3},  {1, 7, 4, 2},                    // first row at start + 1
      {2, 1, 9, 4},  {3, 6, 9, 3},                    // later rows at x = 1
      {4, 1, 14, 0}, {12, 9, 14, 0}, {13, 1, 19, 0},  // below the sheet: scans stop at its edge
  };
  // Letters of width 0 still move on by one pixel, so 4 to 12 stand at x = 1 to 9. Letter 13 would
  // start at 10, the last column, and goes to the next row instead, at y = 14 + 4 + 1 = 19.
  for (const Expected& e : expected) {
    const LetterPlace& l = layout.letters[size_t(e.index)];
    EXPECT_EQ(l.code, LetterCodes()[size_t(e.index)]);
    EXPECT_EQ(l.x, e.x) << e.index;
    EXPECT_EQ(l.y, e.y) << e.index;
    EXPECT_EQ(l.width, e.width) << e.index;
  }
}

TEST(FontMeasurer, FramedScansWithoutAFrameStopAtTheEdge) {
  Bitmap b(5, 4, kWhite);
  b.SetPixel(0, 0, kBlack);
  FontParams p;
  p.framed = true;
  FontLayout layout;
  ASSERT_TRUE(MeasureFont(b, p, layout, nullptr));
  // The only frame pixel is the start point, so letter 0 runs from (1, 1) to the edges: 3 rows of
  // 4 pixels. The next row starts at 1 + 3 + 1 = 5, below the sheet, where the width is 0.
  EXPECT_EQ(layout.letterHeight, 3);
  EXPECT_EQ(layout.letters[0].width, 4);
  EXPECT_EQ(layout.letters[1].x, 1);
  EXPECT_EQ(layout.letters[1].y, 5);
  EXPECT_EQ(layout.letters[1].width, 0);
}

TEST(FontMeasurer, FramedStartOutsideTheSheetIsRefused) {
  FontParams p;
  p.framed = true;
  // Columns run from 0 to 4, so 5 is the first one outside.
  p.startX = 5;
  FontLayout layout;
  std::string error;
  EXPECT_FALSE(MeasureFont(Bitmap(5, 5), p, layout, &error));
  EXPECT_FALSE(error.empty());
}

TEST(KvbfWriter, WritesEightHundredThirtySixBytes) {
  ScratchFolder dir;
  FontParams p;
  p.pictureName = std::string(40, 'P');  // 31 characters are kept
  p.spaceWidth = 5;
  p.letterSpacing = 2;
  p.letterWidth = 16;
  p.letterHeight = 16;
  FontLayout layout;
  ASSERT_TRUE(MeasureFont(Bitmap(160, 160), p, layout, nullptr));
  const std::string path = dir.File("f.kvf");
  PrintRecorder::Clear();
  std::string error;
  ASSERT_TRUE(WriteFont(FileSystem(), PrintRecorder::Record, path.c_str(), p, layout, &error)) << error;
  EXPECT_EQ(PrintRecorder::Text(), "KVBFCreator: Font file '" + path + "' successfully written!\n");
  const std::vector<uint8_t> b = ReadBytes(path);
  ASSERT_EQ(b.size(), 836u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "KVBMPFNT");
  EXPECT_EQ(Le32(b, 8), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12])), std::string(31, 'P'));
  // Byte 43 is the last of the name field, 12 + 31, and must stay zero to end the name.
  EXPECT_EQ(b[43], 0);
  const uint16_t head[] = {98, 5, 2, 16};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Le16(b, 44 + 2 * i), head[i]);
  // Letter 10 ("k") at 0, 16, width 16; letter 9 ("j") at 144, 0.
  const uint16_t letter10[] = {'k', 0, 16, 16};
  const uint16_t letter9[] = {'j', 144, 0, 16};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Le16(b, 52 + 80 + 2 * i), letter10[i]);
    EXPECT_EQ(Le16(b, 52 + 72 + 2 * i), letter9[i]);
  }
  EXPECT_EQ(Le16(b, 52 + 97 * 8), 0xDF);
}

// The handle is only a non-null value: the two functions below never look at it.
FileHandle* FakeOpen(const char*) { return reinterpret_cast<FileHandle*>(0x1); }
int FailingWrite(FileHandle*, const void*, int) { return 0; }
NvxFlag FakeClose(FileHandle*) { return 1; }

TEST(KvbfWriter, FailuresGiveTheTextToShow) {
  ScratchFolder dir;
  FontLayout layout;
  std::string error;
  EXPECT_FALSE(WriteFont(FileSystem(), nullptr, dir.File("no/such.kvf").c_str(), FontParams(), layout, &error));
  EXPECT_EQ(error, "Could not create output file!");
  IFileSystem fs{};
  fs.OpenWrite = FakeOpen;
  fs.Write = FailingWrite;
  // Closing succeeds, so the error can come only from the short write.
  fs.Close = FakeClose;
  PrintRecorder::Clear();
  EXPECT_FALSE(WriteFont(fs, PrintRecorder::Record, "x.kvf", FontParams(), layout, &error));
  EXPECT_EQ(error, "Could not write output file!");
  EXPECT_EQ(PrintRecorder::Text(), "");
}

}  // namespace
}  // namespace nvx::kvbf
