/*
 * Runs the nvx-kvpic tool on bitmaps written to a scratch folder and checks its exit code, its
 * messages and the picture it writes. No expected pictures are stored: the test sends the same
 * bitmaps through ConvertPicture and WriteKvpic itself and compares the two files byte for byte.
 * The failure tests hold the tool to exit code 1 and to the wording of its messages.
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
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;

// Each pixel's colour depends on its place and the seed, so shifted, turned or swapped images
// differ. The casts wrap at 256: with seed 3, x = 7 gives 262 and is stored as 6.
Bitmap Pattern(int w, int h, int seed) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, MakeColor(uint8_t(x * 37 + seed), uint8_t(y * 11 + x), uint8_t(seed * y)));
  return b;
}

TEST(KvpicTool, WritesWhatTheLibraryWrites) {
  ScratchFolder dir;
  const Bitmap picture = Pattern(12, 8, 3);
  // Differs from the picture in size, so an alpha bitmap that does not match the picture is
  // covered as well.
  const Bitmap alpha = Pattern(5, 7, 9);
  test::WriteBmp(dir.File("p.bmp"), picture);
  test::WriteBmp(dir.File("a.bmp"), alpha);
  // Pairs a command line with the settings it must amount to. The empty one fixes the tool's
  // defaults: one image, filter and wrapping on, softness 5. In the others each option changes
  // only its own field.
  struct Case {
    const char* options;
    ConvertOptions expected;
  } cases[] = {
      {"", ConvertOptions{1, {true, true, 5}}},
      {"--levels 3 --no-wrap --softness 10", ConvertOptions{3, {true, false, 10}}},
      {"--levels 4 --no-filter", ConvertOptions{4, {false, true, 5}}},
  };
  for (const Case& c : cases) {
    for (bool withAlpha : {false, true}) {
      std::string args = std::string(c.options) + (withAlpha ? " --alpha " + Quote(dir.File("a.bmp")) : "") + " " +
                         Quote(dir.File("p.bmp")) + " " + Quote(dir.File("tool.kvp"));
      auto run = RunTool("nvx-kvpic", args, dir.File("run"));
      ASSERT_EQ(run.exitCode, 0) << args << "\n" << run.err;
      EXPECT_EQ(run.err, "");
      PictureLevels levels;
      // The const picture stays whole through all six runs, three option sets with and without
      // alpha.
      ASSERT_TRUE(ConvertPicture(picture, withAlpha ? &alpha : nullptr, c.expected, levels, nullptr));
      ASSERT_TRUE(WriteKvpic(FileSystem(), nullptr, dir.File("lib.kvp").c_str(), levels));
      EXPECT_EQ(ReadBytes(dir.File("tool.kvp")), ReadBytes(dir.File("lib.kvp"))) << args;
    }
  }
}

TEST(KvpicTool, RefusesBadLinesInOneLine) {
  ScratchFolder dir;
  // Halving 4 x 4 gives images of 4, 2 and 1 pixels and then nothing, so four levels are within
  // the allowed 1 to 5 and yet "too small" for this picture.
  test::WriteBmp(dir.File("p.bmp"), Pattern(4, 4, 1));
  const std::string picture = Quote(dir.File("p.bmp"));
  const std::string out = Quote(dir.File("o.kvp"));
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--levels 6 " + picture + " " + out, "1 to 5"},
      {"--levels 0 " + picture + " " + out, "1 to 5"},
      {"--softness 11 " + picture + " " + out, "1 to 10"},
      {"--levels 4 " + picture + " " + out, "too small"},
      {Quote(dir.File("none.bmp")) + " " + out, "Could not read bitmap file!"},
      {"--alpha " + Quote(dir.File("none.bmp")) + " " + picture + " " + out, "Could not read bitmap file!"},
      {picture + " " + Quote(dir.File("no/dir/o.kvp")), "Could not open output file"},
      {picture, "see --help"},
      {"--bogus " + picture + " " + out, "unknown option"},
  };
  for (const Case& c : cases) {
    auto run = RunTool("nvx-kvpic", c.args, dir.File("run"));
    EXPECT_EQ(run.exitCode, 1) << c.args;
    EXPECT_EQ(run.err.rfind("nvx-kvpic: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // The first line break must also be the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // All the cases that name an output use this path, so one check at the end shows that no refused
  // line left a picture behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.kvp")));
}

TEST(KvpicTool, FailureLinesNameThingsOnce) {
  ScratchFolder dir;
  test::WriteBmp(dir.File("p.bmp"), Pattern(4, 4, 1));
  // Has the right first two letters but ends after four bytes, so reading stops within the file
  // header.
  test::WriteBytes(dir.File("cut.bmp"), {'B', 'M', 0, 0});
  const std::string cut = dir.File("cut.bmp");
  const std::string noDir = dir.File("no/dir/o.kvp");
  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {Quote(cut) + " " + Quote(dir.File("o.kvp")), "Could not read bitmap file! " + cut + ": truncated file header"},
      {Quote(dir.File("p.bmp")) + " " + Quote(noDir), "Could not open output file '" + noDir + "'!"},
      {"--verbose " + Quote(dir.File("p.bmp")) + " " + Quote(noDir),
       "KVPIC Creator: Could not open output file '" + noDir + "'!\nnvx-kvpic: Could not open output file '" + noDir +
           "'!"},
  };
  for (const Case& c : cases) {
    auto run = RunTool("nvx-kvpic", c.args, dir.File("run"));
    EXPECT_EQ(run.exitCode, 1) << c.args;
    // Compares the whole text, so a path named twice would fail. With --verbose the converter's
    // own line comes first and the expected text already holds the tool's prefix; otherwise the
    // prefix is added here.
    EXPECT_EQ(run.err, (c.args.starts_with("--verbose") ? "" : "nvx-kvpic: ") + c.err + "\n") << c.args;
  }
}

TEST(KvpicTool, VerboseShowsTheConvertersLinesOnly) {
  ScratchFolder dir;
  test::WriteBmp(dir.File("p.bmp"), Pattern(4, 4, 1));
  const std::string out = dir.File("o.kvp");
  auto run = RunTool("nvx-kvpic", "--verbose " + Quote(dir.File("p.bmp")) + " " + Quote(out), dir.File("run"));
  EXPECT_EQ(run.exitCode, 0);
  // Equality, not a search: any further line on the error output would fail the test.
  EXPECT_EQ(run.err, "KVPIC Creator: File successfully written: " + out + "\n");
}

TEST(KvpicTool, HelpSaysHowToUseIt) {
  ScratchFolder dir;
  auto run = RunTool("nvx-kvpic", "--help", dir.File("run"));
  // Help that was asked for counts as a success and goes to the normal output, unlike the "see
  // --help" hint of an incomplete line.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Usage: nvx-kvpic"), std::string::npos);
}

}  // namespace
}  // namespace nvx::kvpic
