// The font creator in the real kernel, driven by an automation script; the
// fonts it writes compared with nvx-kvbf's.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/ToolWindowRun.h"
#include "platform/canvas/Png.h"

namespace nvx::kvbf {
namespace {

using platform::Bitmap;
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;
using test::ToolWindowRun;

// The quotes are part of the value: these titles contain spaces and are pasted straight into
// script lines, where one-word titles such as READY stand bare.
const std::string kWindow = "\"KV Bitmap Font Creator 1.0\"";
const std::string kDialog = "\"Enter Font Params\"";

// Builds the script lines that replace the content of one dialog field. HOME and SHIFT+END select
// what the field already holds, so the typed text overwrites it instead of being added to it. The
// text is put between quotes unescaped and so must not contain a quote itself.
std::string Fill(int id, const std::string& text) {
  return "click " + kDialog + " #" + std::to_string(id) + "\nkey HOME\nkey SHIFT+END\ntype \"" + text + "\"\n";
}

// Letters 3 pixels high in frames of black from (0, 1): widths 3, 2, 4.
Bitmap FramedSheet() {
  Bitmap sheet(24, 8, 0xFFFFFF);
  for (int x = 0; x < 13; ++x) {
    sheet.SetPixel(x, 1, 0);
    sheet.SetPixel(x, 5, 0);
  }
  // The uprights leave columns 1-3, 5-6 and 8-11 free between the lines at y 1 and y 5, which
  // gives the three widths and the height of 3.
  for (int y = 2; y < 5; ++y)
    for (int x : {0, 4, 7, 12}) sheet.SetPixel(x, y, 0);
  return sheet;
}

class KvbfWindowRun : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBmp(dir.File("sheet.bmp"), sheet); }
  // Returns the script up to the open parameter dialog without running it; a test appends its own
  // steps and passes the whole to run.Run. The answer for the file dialog stands before the click
  // that opens that dialog, so it is ready when the question comes.
  std::string Start() {
    return "wait-window " + kWindow +
           " 10000\n"
           "answer open-file " +
           dir.File("sheet.bmp") +
           "\n"
           "click " +
           kWindow +
           " \"Load Bitmap\"\n"
           "click " +
           kWindow +
           " \"Create Font\"\n"
           "wait-window " +
           kDialog +
           "\n"
           // Typing waits until the dialog has been drawn.
           "snapshot " +
           kDialog + " " + dir.File("params.png") + "\n";
  }
  // Has to be declared before run, which is built from it; members are initialised in the order of
  // declaration.
  ScratchFolder dir;
  ToolWindowRun run{dir, "KV Bitmap Font Creator 1.0"};
  const Bitmap sheet = FramedSheet();
};

TEST_F(KvbfWindowRun, AFramedSheetGivesTheToolsFont) {
  // The script answers the save dialog with "small" alone; the log, the console line and the file
  // must all carry the extension .KVF.
  const std::string font = dir.File("small.KVF");
  // Fields 1002, 1003, 1004 and 1009 take the name, the space width, the spacing and the start's
  // y, and the "Letters not same width" box stands for --framed. These must match the tool's
  // arguments further down. The start's x is not typed, so the comparison with --start 0,1 needs
  // it to be 0 already.
  int code = run.Run("KVBFCreator", Start() + Fill(1002, "small") + Fill(1003, "4") + Fill(1004, "0") +
                                        Fill(1009, "1") + "click " + kDialog +
                                        " \"Letters not same width\"\n"
                                        "answer save-file " +
                                        dir.File("small") +
                                        "\n"
                                        "click " +
                                        kDialog +
                                        " OK\n"
                                        "wait-window READY\n"
                                        "click READY OK\n"
                                        "snapshot " +
                                        kWindow + " " + dir.File("main.png") +
                                        "\n"
                                        "close " +
                                        kWindow + "\n");
  EXPECT_EQ(code, 0) << run.output;
  // An answer of 1 is the dialog left with OK; the next test expects 2 for Cancel.
  run.ExpectLogged({"dialog open-file caption=\"Load Font Bitmap\" text=\"\" answer=" + dir.File("sheet.bmp"),
                    "dialog dialog caption=\"Enter Font Params\" text=\"\" answer=1",
                    "dialog save-file caption=\"Save KV Bitmap-Font\" text=\"\" answer=" + font,
                    "caption=\"READY\" text=\"Font file successfully written!\""});
  run.ExpectPrinted({"KVBF Creator: Loaded image " + dir.File("sheet.bmp") + ".\n",
                     "KVBFCreator: Font file '" + font + "' successfully written!\n"});
  auto tool = RunTool("nvx-kvbf",
                      "--name small --framed --start 0,1 --space 4 --spacing 0 " + Quote(dir.File("sheet.bmp")) + " " +
                          Quote(dir.File("tool.kvf")),
                      dir.File("tool"));
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  auto made = ReadBytes(font);
  // The size is the same as for a sheet with two letters or with 98, so it says nothing about the
  // content; the byte comparison does that.
  EXPECT_EQ(made.size(), 836u);
  EXPECT_EQ(made, ReadBytes(dir.File("tool.kvf")));
  // The window's client area is the sheet and the room around it.
  Bitmap main;
  ASSERT_TRUE(platform::LoadPngFile(dir.File("main.png"), main, nullptr));
  // For the 24 x 8 sheet this comes to 159 x 38.
  EXPECT_EQ(main.width, sheet.width + 135);  // the sheet and the column of buttons
  EXPECT_EQ(main.height, sheet.height + 30);
  // The pane shows the sheet from (15, 20) on, and (4, 3) on the sheet is the upright between the
  // first two letters. The mask leaves the top byte out of the comparison.
  EXPECT_EQ(main.GetPixel(15 + 4, 20 + 3) & 0xFFFFFF, 0u);  // a frame line drawn in the pane
}

// Presses OK with no field filled in. Waiting for the dialog again after the warning shows that
// the refusal keeps it open, and only Cancel then ends it. The window must still accept another
// "Load Bitmap" afterwards.
TEST_F(KvbfWindowRun, AnEmptyNameIsRefusedAndABadBitmapIsTold) {
  // The name ends in .bmp but the content is plain text, so the load has to fail on what is read.
  test::WriteBytes(dir.File("text.bmp"), {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  int code = run.Run("KVBFCreator", Start() + "click " + kDialog +
                                        " OK\n"
                                        "wait-window WARNING\n"
                                        "click WARNING OK\n"
                                        "wait-window " +
                                        kDialog +
                                        "\n"
                                        "click " +
                                        kDialog +
                                        " Cancel\n"
                                        "answer open-file " +
                                        dir.File("text.bmp") +
                                        "\n"
                                        "click " +
                                        kWindow +
                                        " \"Load Bitmap\"\n"
                                        "wait-window ERROR\n"
                                        "click ERROR OK\n"
                                        "close " +
                                        kWindow + "\n");
  EXPECT_EQ(code, 0) << run.output;
  // The last entry stops after the file name with no closing quote, which leaves the reason that
  // follows it open.
  run.ExpectLogged({"caption=\"WARNING\" text=\"You must enter the name of the KVPIC in the Texture.WAD!\"",
                    "dialog dialog caption=\"Enter Font Params\" text=\"\" answer=2",
                    "caption=\"ERROR\" text=\"Could not load bitmap!\\n" + dir.File("text.bmp")});
  // Neither the refused OK nor Cancel may get as far as asking for an output file.
  EXPECT_EQ(run.log.find("save-file"), std::string::npos) << run.log;
  EXPECT_EQ(run.output.find("successfully written"), std::string::npos) << run.output;
}

// Bitmaps of the BMP suite that cannot be read: the window names the reason
// in its box and on the console in the words of nvx-kvbf.
TEST_F(KvbfWindowRun, ABitmapItCannotReadIsToldWithTheReasonOfTheTool) {
  const std::string suite = NVX_BMPSUITE;
  if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no BMP suite at " << suite;
  // The first entry has to stay reallybig.bmp, because boxes[0] is checked for its size message
  // below.
  const std::vector<std::string> files = {suite + "/b/reallybig.bmp", suite + "/b/badbitcount.bmp",
                                          suite + "/b/shortfile.bmp", suite + "/b/badheadersize.bmp"};
  // One script loads the files in turn in a single window, so each failed load must leave the
  // window ready for the next.
  std::string script = "wait-window " + kWindow + " 10000\n";
  std::vector<std::string> boxes, lines;
  for (const std::string& file : files) {
    // The tool runs first, and its message becomes the expected text for the window.
    test::ToolResult tool = RunTool("nvx-kvbf", "--name x --framed " + Quote(file) + " " + Quote(dir.File("o.kvf")),
                                    dir.File("tool"));
    ASSERT_NE(tool.exitCode, 0) << file;
    const std::string prefix = "nvx-kvbf: Could not load bitmap! ";
    ASSERT_TRUE(tool.err.starts_with(prefix)) << tool.err;
    std::string reason = tool.err.substr(prefix.size());
    // Cuts the line end, so that "nvx-kvbf: Could not load bitmap! FILE: why" leaves "FILE: why"
    // to paste into one log line.
    reason = reason.substr(0, reason.find('\n'));
    ASSERT_TRUE(reason.starts_with(file + ": ")) << reason;
    script += "answer open-file " + file + "\nclick " + kWindow +
              " \"Load Bitmap\"\nwait-window ERROR\nclick ERROR OK\n";
    // The log is matched with a backslash and an n between message and reason, where the console
    // line has a space.
    boxes.push_back("caption=\"ERROR\" text=\"Could not load bitmap!\\n" + reason + "\"");
    lines.push_back("KVBF Creator: Could not load bitmap! " + reason + "\n");
  }
  // Agreement alone would also pass if both programs gave the same wrong reason, so one reason is
  // pinned to its text.
  EXPECT_NE(boxes[0].find("picture too large (3000000 x 2000000)"), std::string::npos) << boxes[0];
  int code = run.Run("KVBFCreator", script + "close " + kWindow + "\n");
  EXPECT_EQ(code, 0) << run.output;
  run.ExpectLogged(boxes);
  run.ExpectPrinted(lines);
}

}  // namespace
}  // namespace nvx::kvbf
