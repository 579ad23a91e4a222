// The real nvx started with the KVPICCreator entry on a copy of the tree,
// driven by an automation script: files dropped on its window, its dialogs
// answered, and the pictures it writes compared with nvx-kvpic's.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/canvas/Png.h"
#include "platform/canvas/SystemColors.h"
#include "testing/ContentFixtures.h"
#include "testing/KernelProcess.h"
#include "testing/TestTree.h"
#include "testing/TextFitLog.h"

namespace nvx::kvpic {
namespace {

using platform::Bitmap;
using platform::MakeColor;
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;

// The title contains spaces, so the quotes are part of the constant and it can be put into a
// script line as it is.
constexpr const char* kWindow = "\"KVPIC Creator 1.0\"";

// Colours depend on the place and the seed, which lets single pixels prove where an image was
// drawn. With seed 3 the pixel at 39, 23 gets the values 166, 36 and 69 after wrapping at 256.
Bitmap Pattern(int w, int h, int seed) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, MakeColor(uint8_t(x * 37 + seed), uint8_t(y * 11 + x), uint8_t(seed * y)));
  return b;
}

// Gives each test its own folder, tree and bitmaps. A test builds a script, passes it to Run and
// then checks the exit code, the automation log and the console output; log and output are empty
// until Run has returned.
class KvpicWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBmp(dir.File("pic.bmp"), picture);
    // Half the picture's width and height, so the alpha bitmap does not match the picture in size.
    test::WriteBmp(dir.File("alpha.bmp"), Pattern(20, 12, 9));
  }
  // Starts the program, waits for its end and returns its exit code. The script file, log and
  // output are replaced at each call, so they describe the latest run only.
  int Run(const std::string& script) {
    test::WriteBytes(dir.File("script.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    test::KernelProcess kernel(tree, {"KVPICCreator"},
                               {"NVX_AUTOMATION=" + dir.File("script.txt"), "NVX_AUTOMATION_LOG=" + dir.File("log.txt"),
                                test::TextFitEnvironment(dir.File("fit.txt"))});
    int code = kernel.WaitExit(60000);
    // The process may end before all its output has been taken in, so the readers are joined
    // before the text is fetched.
    kernel.JoinReaders();
    output = kernel.Output();
    auto bytes = ReadBytes(dir.File("log.txt"));
    log.assign(bytes.begin(), bytes.end());
    // The converter, its dialogs and its boxes leave room for their captions.
    test::ExpectTextsFit(dir.File("fit.txt"), "KVPIC Creator 1.0");
    return code;
  }
  // The script's first lines: the window is there.
  static std::string Started() { return std::string("wait-window ") + kWindow + " 10000\n"; }
  // pic.bmp dropped on the window, with no alpha bitmap.
  std::string DropWithoutAlpha() {
    // The answer stands before the drop because the question comes up while the drop is being
    // handled; by then the reply must be ready.
    return std::string("answer messagebox NO\ndrop ") + kWindow + " " + dir.File("pic.bmp") + "\n";
  }
  void ExpectInLog(const std::vector<std::string>& pieces) {
    std::string missing;
    EXPECT_TRUE(test::InOrder(log, pieces, &missing)) << missing << "\n" << log;
    // The expected pieces alone are not enough: the word "failed" anywhere in the log fails the
    // test too.
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  }

  ScratchFolder dir;
  test::TestTree tree;
  // Halves evenly twice, to 20 x 12 and 10 x 6; the pixel positions checked in the preview are
  // computed from these sizes.
  const Bitmap picture = Pattern(40, 24, 3);
  std::string output, log;
};

TEST_F(KvpicWindowRun, ADroppedBitmapWithAlphaAndThreeLevelsIsTheToolsPicture) {
  std::string w = kWindow;
  // Replies to file dialogs are given before the step that opens them. In field #1010, HOME and
  // DELETE take out the single digit of the default before 3 is typed. The viewer is also captured
  // by itself, by its id 1100, for the check of its edges.
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "answer messagebox YES\n"
                 "answer open-file " +
                 dir.File("alpha.bmp") +
                 "\n"
                 "drop " +
                 w + " " + dir.File("pic.bmp") +
                 "\n"
                 "wait-window \"Create Mipmaps \"\n"
                 // Typing waits until the dialog has been drawn.
                 "snapshot \"Create Mipmaps \" " +
                 dir.File("mipmaps.png") +
                 "\n"
                 "click \"Create Mipmaps \" #1010\n"
                 "key HOME\nkey DELETE\ntype 3\n"
                 "click \"Create Mipmaps \" OK\n"
                 "wait-window \"Created Mipmaps\"\n"
                 "snapshot \"Created Mipmaps\" " +
                 dir.File("preview.png") +
                 "\n"
                 "snapshot \"Created Mipmaps\" " +
                 dir.File("viewer.png") +
                 " #1100\n"
                 "answer save-file " +
                 dir.File("window.kvp") +
                 "\n"
                 "click \"Created Mipmaps\" OK\n"
                 "wait-window " +
                 w +
                 "\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output;
  // The order of these entries is the order of the conversion: alpha question, alpha file,
  // settings, preview, save.
  ExpectInLog({"dialog messagebox caption=\"QUESTION\" text=\"Do you want to add an alpha-channel-bitmap?\" answer=YES",
               "dialog open-file caption=\"Select Alpha-Bitmap\"", "dialog dialog caption=\"Create Mipmaps \"",
               "dialog dialog caption=\"Created Mipmaps\"",
               "dialog save-file caption=\"Select File to Save\" text=\"\" answer=" + dir.File("window.kvp")});
  std::string missing;
  EXPECT_TRUE(test::InOrder(output,
                            {"KVPIC Creator: 1 file(s) dropped...\n",
                             "KVPIC Creator: File successfully written: " + dir.File("window.kvp") + "\n"},
                            &missing))
      << missing << "\n"
      << output;

  // The reference picture: the same two bitmaps and three levels, with everything else left at the
  // defaults on both sides.
  auto tool = RunTool("nvx-kvpic",
                      "--alpha " + Quote(dir.File("alpha.bmp")) + " --levels 3 " + Quote(dir.File("pic.bmp")) + " " +
                          Quote(dir.File("tool.kvp")),
                      dir.File("tool"));
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  auto made = ReadBytes(dir.File("window.kvp"));
  // Stops here if the window wrote nothing, since the checks below read fixed places in the file.
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, ReadBytes(dir.File("tool.kvp")));
  // Two fields are read from the file itself, because equal files alone would not show that the
  // typed level count and the alpha bitmap took effect.
  EXPECT_EQ(test::Le32(made, 16), 3u);   // three images
  EXPECT_EQ(test::Le32(made, 26), 15u);  // with alpha

  // The preview: the canvas starts inside the viewer's border at 10, 50,
  // the picture at its top left and the first level below it.
  Bitmap preview;
  ASSERT_TRUE(platform::LoadPngFile(dir.File("preview.png"), preview, nullptr));
  // The viewer stands at 10, 50 and its border takes one pixel, so the canvas begins at 11, 51.
  // The mask leaves out the top byte and compares the 24 bits of colour.
  EXPECT_EQ(preview.GetPixel(11, 51) & 0xFFFFFF, picture.GetPixel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(preview.GetPixel(11 + 39, 51 + 23) & 0xFFFFFF, picture.GetPixel(39, 23) & 0xFFFFFF);
  const uint32_t face = platform::GetSystemColor(platform::SystemColor::ButtonFace) & 0xFFFFFF;
  // The picture's 24 rows end before row 75. Row 77 is in the gap of 5, row 80 is the first of the
  // 12-row level, and after another gap and the 6-row level the images end before row 103, so row
  // 105 must be background.
  EXPECT_EQ(preview.GetPixel(11, 51 + 24 + 2) & 0xFFFFFF, face);                   // the gap below the picture
  EXPECT_NE(preview.GetPixel(11, 51 + 24 + 5) & 0xFFFFFF, face);                   // the first level
  EXPECT_EQ(preview.GetPixel(11, 51 + 24 + 5 + 12 + 5 + 6 + 2) & 0xFFFFFF, face);  // below the last level
  // On the canvas the alpha image starts at 40 + 5 = 45, which is column 56 of the dialog; column
  // 75 lies 19 pixels further in. Equal colour bytes mean grey.
  for (int x : {11 + 40 + 5, 11 + 40 + 5 + 19}) {  // the alpha image beside the picture is grey
    uint32_t grey = preview.GetPixel(x, 51 + 10);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF) << x;
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF) << x;
  }
  // The levels fit the viewer: no scroll bar along its right or bottom
  // edge (16 wide, inside its border), only the background.
  Bitmap viewer;
  ASSERT_TRUE(platform::LoadPngFile(dir.File("viewer.png"), viewer, nullptr));
  // The canvas is 2 * 40 + 5 = 85 wide and 24 + 5 + 12 + 5 + 6 = 52 high. With 2 for the border
  // and 16 for a bar added, the strips examined below cannot contain any part of the images.
  ASSERT_GT(viewer.width, 85 + 2 + 16);
  ASSERT_GT(viewer.height, 52 + 2 + 16);
  int marked = 0;
  // Starts at 1 and stops one short to leave out the border. Columns from width - 17 to width - 2
  // are the 16 where a vertical bar would be, and likewise for the rows.
  for (int y = 1; y < viewer.height - 1; ++y)
    for (int x = 1; x < viewer.width - 1; ++x)
      if ((x >= viewer.width - 17 || y >= viewer.height - 17) && (viewer.GetPixel(x, y) & 0xFFFFFF) != face) ++marked;
  EXPECT_EQ(marked, 0) << "pixels of an idle scroll bar";
}

// A person's steps with no pause between them: the click that gives the
// field the keyboard is handled before the keys, and each key before the
// next, however busy the machine.
TEST_F(KvpicWindowRun, TheLevelsTypedRightAfterTheClickAreTheLevelsWritten) {
  std::string w = kWindow;
  // Unlike the test above, nothing waits or takes a snapshot between the click and the keys. END
  // and BACKSPACE remove the default digit from the other side.
  int code = Run(Started() + DropWithoutAlpha() +
                 "click \"Create Mipmaps \" #1010\n"
                 "key END\nkey BACKSPACE\ntype 3\n"
                 "click \"Create Mipmaps \" OK\n"
                 "answer save-file " +
                 dir.File("typed.kvp") +
                 "\n"
                 "click \"Created Mipmaps\" OK\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output;
  ExpectInLog({"dialog dialog caption=\"Create Mipmaps \"", "dialog save-file caption=\"Select File to Save\""});
  auto tool = RunTool("nvx-kvpic", "--levels 3 " + Quote(dir.File("pic.bmp")) + " " + Quote(dir.File("tool.kvp")),
                      dir.File("tool"));
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  auto made = ReadBytes(dir.File("typed.kvp"));
  // The level count fills bytes 16 to 19, so the file must be longer than that before it is read;
  // a lost or misplaced key shows there as another number.
  ASSERT_GT(made.size(), 20u) << log;
  EXPECT_EQ(test::Le32(made, 16), 3u) << log;
  EXPECT_EQ(made, ReadBytes(dir.File("tool.kvp")));
}

TEST_F(KvpicWindowRun, NoAlphaAndTheDialogsDefaultsGiveTheToolsDefaults) {
  std::string w = kWindow;
  // Two conversions in one run: the first is saved under a name without an extension, the second
  // goes as far as the save dialog and is cancelled there.
  int code = Run(Started() + DropWithoutAlpha() +
                 "wait-window \"Create Mipmaps \"\n"
                 "click \"Create Mipmaps \" OK\n"
                 "wait-window \"Created Mipmaps\"\n"
                 "answer save-file " +
                 dir.File("plain") +
                 "\n"
                 "click \"Created Mipmaps\" OK\n" +
                 DropWithoutAlpha() +
                 "click \"Create Mipmaps \" OK\n"
                 "answer cancel\n"
                 "click \"Created Mipmaps\" OK\n"
                 "wait-window " +
                 w +
                 "\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output;
  // The script gave "plain"; the save dialog has added the default extension in capitals, so the
  // file is looked for under that name.
  ExpectInLog(
      {"answer=" + dir.File("plain.KVP"), "dialog save-file caption=\"Select File to Save\" text=\"\" answer=cancel"});
  auto tool = RunTool("nvx-kvpic", Quote(dir.File("pic.bmp")) + " " + Quote(dir.File("tool.kvp")), dir.File("tool"));
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  EXPECT_EQ(ReadBytes(dir.File("plain.KVP")), ReadBytes(dir.File("tool.kvp")));
  // First and last find agree only if the line is not repeated, so the cancelled conversion has
  // not reported a second file.
  EXPECT_EQ(output.find("File successfully written"), output.rfind("File successfully written")) << output;
}

TEST_F(KvpicWindowRun, FilesItCannotConvertGetTheirBoxesAndTheNextFileGoesOn) {
  // One file for each way out of the loop without a picture: a .bmp with no bitmap in it, a .kvp,
  // an unknown extension and, further down, a bitmap that breaks off.
  test::WriteBytes(dir.File("text.bmp"), {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  test::WriteBytes(dir.File("pic.kvp"), {'K', '.', 'V'});
  test::WriteBytes(dir.File("notes.txt"), {'x'});
  test::WriteBmp(dir.File("cut.bmp"), picture);
  // A real bitmap cut to half its length: its beginning is right and its end is missing, while
  // text.bmp is wrong from the first byte.
  auto whole = ReadBytes(dir.File("cut.bmp"));
  whole.resize(whole.size() / 2);
  test::WriteBytes(dir.File("cut.bmp"), whole);
  std::string w = kWindow;
  std::string dropped = dir.File("text.bmp") + " " + dir.File("pic.kvp") + " " + dir.File("notes.txt") + " " +
                        dir.File("cut.bmp");
  // Three of the four boxes share the caption ERROR, so the script waits for their words. Each box
  // has to be closed before the next file is handled, which makes the order of these lines the
  // order of the dropped paths.
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "drop " +
                 w + " " + dropped +
                 "\n"
                 "wait-text ERROR \"Could not read\"\nclick ERROR OK\n"
                 "wait-window WARNING\nclick WARNING OK\n"
                 "wait-text ERROR \"Do not know\"\nclick ERROR OK\n"
                 "wait-text ERROR \"Could not read\"\nclick ERROR OK\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output;
  // The log writes a line break within a box's text as a backslash and an n, hence the doubled
  // backslash in the expected pieces.
  ExpectInLog({"caption=\"ERROR\" text=\"Could not read bitmap file!\\n" + dir.File("text.bmp") + ": ",
               "caption=\"WARNING\" text=\"Not implemented yet!\"",
               "caption=\"ERROR\" text=\"Do not know the format of the file " + dir.File("notes.txt") +
                   "! Can't convert/show it!\"",
               "caption=\"ERROR\" text=\"Could not read bitmap file!\\n" + dir.File("cut.bmp") + ": "});
  std::string missing;
  EXPECT_TRUE(test::InOrder(output,
                            {"KVPIC Creator: 4 file(s) dropped...\n",
                             "KVPIC Creator: Do not know format of file " + dir.File("notes.txt") + "!\n"},
                            &missing))
      << missing << "\n"
      << output;
  // None of the four files may get as far as a written picture.
  EXPECT_EQ(output.find("successfully written"), std::string::npos);
}

// Bitmaps of the BMP suite that cannot be read, dropped together: each box
// and console line gives the reason in the words of nvx-kvpic.
TEST_F(KvpicWindowRun, ABitmapItCannotReadIsToldWithTheReasonOfTheTool) {
  // The folder's path is fixed when the tests are built; where the suite is not present the test
  // is skipped, not failed.
  const std::string suite = NVX_BMPSUITE;
  if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no BMP suite at " << suite;
  const std::vector<std::string> files = {suite + "/b/reallybig.bmp", suite + "/b/badbitcount.bmp",
                                          suite + "/b/shortfile.bmp"};
  std::string w = kWindow, dropped, steps;
  std::vector<std::string> boxes, lines;
  for (const std::string& file : files) {
    // The tool runs first on each file, and the reason it gives becomes what the window's box and
    // console line must say.
    test::ToolResult tool = RunTool("nvx-kvpic", Quote(file) + " " + Quote(dir.File("o.kvp")), dir.File("tool"));
    ASSERT_NE(tool.exitCode, 0) << file;
    const std::string prefix = "nvx-kvpic: Could not read bitmap file! ";
    ASSERT_TRUE(tool.err.starts_with(prefix)) << tool.err;
    std::string reason = tool.err.substr(prefix.size());
    // With the prefix and everything from the line break on removed, only the path and the reason
    // are left.
    reason = reason.substr(0, reason.find('\n'));
    // The reason has to begin with the path, because the script tells the three ERROR boxes apart
    // by it.
    ASSERT_TRUE(reason.starts_with(file + ": ")) << reason;
    dropped += " " + file;
    steps += "wait-text ERROR \"" + file + "\"\nclick ERROR OK\n";
    boxes.push_back("caption=\"ERROR\" text=\"Could not read bitmap file!\\n" + reason + "\"");
    lines.push_back("KVPIC Creator: Could not read bitmap file! " + reason + "\n");
  }
  // One reason is checked word for word, for otherwise the tool and the window could agree on a
  // wrong one. The first box belongs to reallybig.bmp.
  EXPECT_NE(boxes[0].find("picture too large (3000000 x 2000000)"), std::string::npos) << boxes[0];
  int code = Run("wait-window " + w + " 10000\ndrop " + w + dropped + "\n" + steps + "close " + w + "\n");
  EXPECT_EQ(code, 0) << output;
  ExpectInLog(boxes);
  std::string missing;
  // The lines were collected in the order of the dropped paths, so this also checks that the files
  // were handled in turn.
  EXPECT_TRUE(test::InOrder(output, lines, &missing)) << missing << "\n" << output;
}

}  // namespace
}  // namespace nvx::kvpic
