/*
 * Runs the command-line tool nvx-kvbf on bitmaps written to a scratch folder and checks its exit
 * code, its error text and the font file it leaves. For good sheets the expected bytes come from
 * MeasureFont followed by WriteFont, called here with the same settings, so tool and library are
 * held to one result. For bad sheets and bad arguments the tool must end with code 1 and one exact
 * message, and leave no font behind.
 */
#include <gtest/gtest.h>

#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/KvbfWriter.h"
#include "testing/ContentFixtures.h"

namespace nvx::kvbf {
namespace {

using platform::Bitmap;
using test::FileSystem;
using test::Le16;
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;

TEST(KvbfTool, FixedAndFramedSheetsMatchTheLibrary) {
  ScratchFolder dir;
  // Letters of 16 x 16 fit ten to a row, so 98 of them take ten rows and need the full 160 pixels
  // of height.
  Bitmap fixed(160, 160, 0xFFFFFF);
  Bitmap framed(20, 6, 0xFFFFFF);
  for (int x = 0; x < 9; ++x) framed.SetPixel(x, 1, 0);  // frame from (0, 1): two letters 3 wide, 3 high
  for (int x = 0; x < 9; ++x) framed.SetPixel(x, 5, 0);
  for (int y = 2; y < 5; ++y)
    for (int x : {0, 4, 8}) framed.SetPixel(x, y, 0);
  test::WriteBmp(dir.File("fixed.bmp"), fixed);
  test::WriteBmp(dir.File("framed.bmp"), framed);

  // These settings must mirror the arguments in the cases below. What neither side names is
  // compared too, through the defaults of FontParams and of the tool.
  FontParams fixedParams;
  fixedParams.pictureName = "FONT";
  fixedParams.letterWidth = 16;
  fixedParams.letterHeight = 16;
  FontParams framedParams;
  framedParams.pictureName = "SMALL";
  framedParams.framed = true;
  framedParams.startY = 1;
  framedParams.spaceWidth = 4;
  framedParams.letterSpacing = 0;
  struct Case {
    std::string args;
    const Bitmap& sheet;
    FontParams params;
  } cases[] = {
      {"--name FONT --size 16x16 " + Quote(dir.File("fixed.bmp")), fixed, fixedParams},
      {"--name SMALL --framed --start 0,1 --space 4 --spacing 0 " + Quote(dir.File("framed.bmp")), framed,
       framedParams},
  };
  // Both cases write the same tool.kvf, so the framed case has to stay last: the offsets checked
  // after the loop are read from its file.
  for (const Case& c : cases) {
    auto run = RunTool("nvx-kvbf", c.args + " " + Quote(dir.File("tool.kvf")), dir.File("run"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    FontLayout layout;
    ASSERT_TRUE(MeasureFont(c.sheet, c.params, layout, nullptr));
    ASSERT_TRUE(WriteFont(FileSystem(), nullptr, dir.File("lib.kvf").c_str(), c.params, layout, nullptr));
    const auto bytes = ReadBytes(dir.File("tool.kvf"));
    // 836 is 52 + 98 * 8: one record of 8 bytes per letter after the first 52 bytes, even when the
    // sheet frames only two letters.
    EXPECT_EQ(bytes.size(), 836u);
    EXPECT_EQ(bytes, ReadBytes(dir.File("lib.kvf"))) << c.args;
  }
  // The framed sheet's second letter: x 5, y 2, width 3; height 3.
  const auto bytes = ReadBytes(dir.File("tool.kvf"));
  // The second record starts at 52 + 8 = 60, with x, y and width at 2, 4 and 6 in it; the height
  // at 50 lies before the records.
  EXPECT_EQ(Le16(bytes, 50), 3);
  EXPECT_EQ(Le16(bytes, 60 + 2), 5);
  EXPECT_EQ(Le16(bytes, 60 + 4), 2);
  EXPECT_EQ(Le16(bytes, 60 + 6), 3);
}

// Letters are placed in rows from the start point, and the first one to cross an edge is named.
// With 8 x 9 letters on 80 x 80, ten fit in a row, so letter 81 opens the ninth row at y 8 * 9 =
// 72 and would end at 81. Height is judged before width: 0x0 reports the height, 0x8 the first
// letter.
TEST(KvbfTool, RefusesLettersThatDoNotFitTheSheet) {
  ScratchFolder dir;
  test::WriteBmp(dir.File("one.bmp"), Bitmap(1, 1));
  test::WriteBmp(dir.File("rows.bmp"), Bitmap(80, 80));
  const std::string one = " " + Quote(dir.File("one.bmp")) + " " + Quote(dir.File("o.kvf"));
  const std::string rows = " " + Quote(dir.File("rows.bmp")) + " " + Quote(dir.File("o.kvf"));
  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {"--name F --size 16x16" + one, "Letter 1 of 98 (16 x 16 pixels at 0,0) does not fit on the 1 x 1 letter sheet!"},
      {"--name F --size 0x0" + one, "The letters are 0 pixels high on the 1 x 1 letter sheet!"},
      {"--name F --size 0x8" + rows, "Letter 1 of 98 (0 x 8 pixels at 0,0) does not fit on the 80 x 80 letter sheet!"},
      {"--name F --size 1x1" + one, "Letter 2 of 98 (1 x 1 pixels at 0,1) does not fit on the 1 x 1 letter sheet!"},
      {"--name F --size 8x9" + rows,
       "Letter 81 of 98 (8 x 9 pixels at 0,72) does not fit on the 80 x 80 letter sheet!"},
      {"--name F --size 8x8 --start 75,0" + rows,
       "Letter 1 of 98 (8 x 8 pixels at 75,0) does not fit on the 80 x 80 letter sheet!"},
      {"--name F --size 8x8 --start 0,1" + rows,
       "Letter 91 of 98 (8 x 8 pixels at 0,73) does not fit on the 80 x 80 letter sheet!"},
      {"--name F --framed" + one, "The letters are 0 pixels high on the 1 x 1 letter sheet!"},
  };
  for (const Case& c : cases) {
    auto run = RunTool("nvx-kvbf", c.args, dir.File("run"));
    EXPECT_EQ(run.exitCode, 1) << c.args;
    EXPECT_EQ(run.err, "nvx-kvbf: " + c.err + "\n") << c.args;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.kvf"))) << c.args;
  }
  // Ten rows of 8 end exactly at 80, which still fits. This run comes after the loop because it
  // creates the o.kvf that the loop requires to be absent.
  auto fits = RunTool("nvx-kvbf", "--name F --size 8x8" + rows, dir.File("run"));
  EXPECT_EQ(fits.exitCode, 0) << fits.err;
}

TEST(KvbfTool, RefusesBadLinesInOneLine) {
  ScratchFolder dir;
  test::WriteBmp(dir.File("s.bmp"), Bitmap(8, 8));
  // Room for 98 letters lets the last case get past measuring and fail at the output, in a folder
  // that was not made.
  test::WriteBmp(dir.File("rows.bmp"), Bitmap(80, 80));  // ten rows of ten 8 x 8 letters
  const std::string tail = " " + Quote(dir.File("s.bmp")) + " " + Quote(dir.File("o.kvf"));
  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {"--size 8x8" + tail, "nvx-kvbf: You must enter the name of the KVPIC in the Texture.WAD!\n"},
      {"--name '' --size 8x8" + tail, "nvx-kvbf: You must enter the name of the KVPIC in the Texture.WAD!\n"},
      {"--name F" + tail, "nvx-kvbf: give either --size WxH or --framed (see --help)\n"},
      {"--name F --framed --size 8x8" + tail, "nvx-kvbf: give either --size WxH or --framed (see --help)\n"},
      {"--name F --size 8" + tail, "nvx-kvbf: --size takes WxH with numbers from 0 to 65535\n"},
      {"--name F --start 1,-1 --size 8x8" + tail, "nvx-kvbf: --start takes X,Y with numbers from 0 to 65535\n"},
      {"--name F --framed --start 9,0" + tail, "nvx-kvbf: The start point lies outside the letter sheet!\n"},
      {"--name F --size 8x8 " + Quote(dir.File("rows.bmp")) + " " + Quote(dir.File("no/o.kvf")),
       "nvx-kvbf: Could not create output file!\n"},
  };
  for (const Case& c : cases) {
    auto run = RunTool("nvx-kvbf", c.args, dir.File("run"));
    EXPECT_EQ(run.exitCode, 1) << c.args;
    // Comparing the whole error text also rules out a second line after the message.
    EXPECT_EQ(run.err, c.err) << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.kvf")));
  auto help = RunTool("nvx-kvbf", "--help", dir.File("run"));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: nvx-kvbf --name PICTURE"), std::string::npos);
}

}  // namespace
}  // namespace nvx::kvbf
