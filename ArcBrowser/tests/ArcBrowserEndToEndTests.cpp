// The real nvx started with the ArcBrowser entry on a copy of the tree,
// driven by an automation script; what it printed, logged and wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "WadFixture.h"
#include "platform/canvas/Png.h"
#include "platform/canvas/Rect.h"
#include "testing/KernelProcess.h"
#include "testing/TextFitLog.h"
#include "testing/TestTree.h"

namespace nvx::arcbrowser::test {
namespace {

namespace fsys = std::filesystem;
using nvx::test::InOrder;
using nvx::test::KernelProcess;
using nvx::test::TestTree;

// The quotes belong to the script: its arguments are separated by spaces, and this caption holds
// one.
constexpr const char* kWindow = "\"ArcBrowser 1.0\"";
// The untitled wait window is gone: a box shown at the end of a long
// operation stands alone, and the operation has ended.
constexpr const char* kWaitGone = "wait-no-text \"\" \"Please wait...\"\n";

// Each test writes a script, runs nvx as a separate process on it and then judges the captured
// output, the automation log and the files left behind. The inherited archiver works inside the
// test process, so a test can prepare archives before the run and read them back after it.
class ArcBrowserRun : public WadFixture {
 protected:
  void SetUp() override {
    WadFixture::SetUp();
    fsys::create_directories(Path("in"));
    fsys::create_directories(Path("out"));
  }
  // Runs nvx ArcBrowser with the script; its exit code.
  int Run(const std::string& script) {
    WriteFile(Path("script.txt"), script);
    KernelProcess kernel(tree, {"ArcBrowser"},
                         {"NVX_AUTOMATION=" + Path("script.txt"), "NVX_AUTOMATION_LOG=" + Path("log.txt"),
                          nvx::test::TextFitEnvironment(Path("fit.txt"))});
    // The readers are joined before the captured text is taken, so that output still arriving when
    // the process ends is not missed.
    int code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    output = kernel.Output();
    errors = kernel.Errors();
    log = ReadFile(Path("log.txt"));
    // The browser, its wait window and its boxes leave room for their captions.
    nvx::test::ExpectTextsFit(Path("fit.txt"),
                              script.find("\"ArcBrowser 1.0\"") != std::string::npos ? "ArcBrowser 1.0" : "");
    return code;
  }
  std::string KernelLog() const { return tree.Read("NVXKernel.log"); }
  // Both checks are needed: a run that ended early may have logged no failure, but it lacks the
  // closing line. The first check searches the whole log, so the word "failed" in a logged dialog
  // text would trip it too.
  void ExpectScriptFinished() {
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    EXPECT_NE(log.find("script finished"), std::string::npos) << log;
  }

  // Each test has its own tree, so it can rewrite Archivers.ini or add a module without touching
  // the other tests.
  TestTree tree;
  std::string output, errors, log;
};

// One window goes through create, add, extract, remove, defragment, close and reopen. The steps
// depend on their order: every "answer" stands before the click whose dialog it answers, and the
// waits hold back the next click until the operation before it has shown its result.
TEST_F(ArcBrowserRun, CreateAddListExtractRemoveAndReopen) {
  // 40000 bytes are more than one copy piece of 32768, so big.bin is copied as 32768 + 7232 bytes.
  // mid.bin fits into one piece, and zero.txt has no bytes at all.
  const std::string big = Pattern(40000, 3), mid = Pattern(1000, 4);
  WriteFile(Path("in/big.bin"), big);
  WriteFile(Path("in/mid.bin"), mid);
  WriteFile(Path("in/zero.txt"), "");
  std::string w = kWindow;
  // The list is sorted, so SHIFT+DOWN from big.bin extends the selection to mid.bin and leaves
  // zero.txt out. The later "select" of mid.bin has to replace that selection, or Rem Files would
  // take big.bin as well.
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "answer open-file " +
                 Path("a.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Create Archive\"\n"
                 "wait-text " +
                 w + " " + Path("a.wad") +
                 "\n"
                 "answer open-file " +
                 Path("in/zero.txt") + " " + Path("in/big.bin") + " " + Path("in/mid.bin") +
                 "\n"
                 "click " +
                 w +
                 " \"Add Files\"\n"
                 "wait-text " +
                 w + " zero.txt\n" + kWaitGone + "snapshot " + w + " " + Path("listed.png") +
                 "\n"
                 "select " +
                 w +
                 " Contents big.bin\n"
                 "key SHIFT+DOWN\n"
                 "answer folder " +
                 Path("out") +
                 "\n"
                 "click " +
                 w +
                 " Extract\n"
                 "wait-window READY 20000\n" +
                 kWaitGone +
                 "click READY OK\n"
                 "select " +
                 w +
                 " Contents mid.bin\n"
                 "click " +
                 w + " \"Rem Files\"\n" + kWaitGone + "click " + w +
                 " Defrag\n"
                 "wait-window READY 20000\n" +
                 kWaitGone +
                 "click READY OK\n"
                 "click " +
                 w +
                 " \"Close Archive\"\n"
                 "answer open-file " +
                 Path("a.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Open Archive\"\n"
                 "wait-text " +
                 w + " big.bin\n" + kWaitGone + "snapshot " + w + " " + Path("reopened.png") +
                 "\n"
                 "click " +
                 w + " Quit\n");
  EXPECT_EQ(code, 0) << output << errors;
  ExpectScriptFinished();
  std::string missing;
  // The files are added in the order of the dialog's answer, zero.txt first, but extracted in the
  // order of the sorted list.
  EXPECT_TRUE(
      InOrder(output,
              {"ArcBrowser: Adding file zero.txt (0 bytes) !\n", "ArcBrowser: Adding file big.bin (40000 bytes) !\n",
               "ArcBrowser: Adding file mid.bin (1000 bytes) !\n",
               "ArcBrowser: Extracting to folder " + Path("out") + "/...\n", "ArcBrowser: Extracting big.bin ...\n",
               "ArcBrowser: Extracting mid.bin ...\n", "<kernel> NVX program handler closed!\n"},
              &missing))
      << missing << "\n"
      << output;
  // The same line must reach the kernel's log file, there with "-> " in front and a CR LF at its
  // end.
  EXPECT_NE(KernelLog().find("-> ArcBrowser: Adding file big.bin (40000 bytes) !\r\n"), std::string::npos);
  EXPECT_NE(log.find("dialog messagebox caption=\"READY\" text=\"Files successfully extracted!\" answer=OK"),
            std::string::npos)
      << log;
  EXPECT_EQ(ReadFile(Path("out/big.bin")), big);
  EXPECT_EQ(ReadFile(Path("out/mid.bin")), mid);
  // zero.txt was in the archive but not in the selection, so Extract must not write it.
  EXPECT_FALSE(fsys::exists(Path("out/zero.txt")));
  // Defrag gave back the bytes of mid.bin and its record.
  uintmax_t compact = fsys::file_size(Path("a.wad"));
  // 40 bytes precede the first record, each of the two contents left has a record of 52 bytes, and
  // big.bin adds 40000: 40144 bytes. Before Defrag the file was 52 + 1000 bytes longer, 41196,
  // which is the first number the box has to show.
  EXPECT_EQ(compact, 40u + 2 * 52 + 40000);
  EXPECT_NE(log.find("caption=\"READY\" text=\"The archive was defragmented: it went from " +
                     std::to_string(compact + 52 + 1000) + " to " + std::to_string(compact) + " bytes.\""),
            std::string::npos)
      << log;

  // The list is sorted and, reopened, holds what was left.
  std::vector<std::string> left;
  ArchiveHandle archive = archiver->OpenArchive(Path("a.wad").c_str());
  ASSERT_NE(archive, nullptr);
  // The condition declares the name, so the loop ends at the first null the archiver answers.
  for (uint32_t i = 0; const char* name = archiver->GetContentName(archive, i); ++i) left.emplace_back(name);
  archiver->CloseArchive(archive);
  // The archiver lists contents in the archive's own order, zero.txt before big.bin, so the names
  // are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"big.bin", "zero.txt"}));
  platform::Bitmap picture;
  // The snapshot only has to load as a picture; what it shows is not compared.
  EXPECT_TRUE(platform::LoadPngFile(Path("reopened.png"), picture, nullptr));
}

// With an empty Archivers.ini the error box comes in place of the browser's window, so the script
// waits for the box alone. Giving up this way is still an orderly end with exit code 0.
TEST_F(ArcBrowserRun, WithoutArchiversItSaysSoAndEnds) {
  tree.Write("System/Config/Archivers.ini", "");
  int code = Run("wait-window ERROR 10000\nclick ERROR OK\n");
  EXPECT_EQ(code, 0) << output << errors;
  ExpectScriptFinished();
  // The log writes a line break inside a dialog text as a backslash and an "n", hence the doubled
  // backslash here and in the other expected boxes.
  EXPECT_NE(log.find("dialog messagebox caption=\"ERROR\" text=\"No active NVX-Archivers were found!\\nProgram "
                     "can't continue!\" answer=OK"),
            std::string::npos)
      << log;
  EXPECT_NE(output.find("<kernel> NVX program handler closed!\n"), std::string::npos) << output;
}

// Three failures and one success follow each other in the same window: an archive that cannot be
// created, Extract with nothing selected, a content whose name is cut down to "escape.txt", and
// "Select all", which fails at the content "..". After each box the window must still take the
// next step.
TEST_F(ArcBrowserRun, WrongPathsGetTheirBoxesAndTheWindowGoesOn) {
  // A content whose name would lead out of the chosen folder.
  ArchiveHandle hostile = archiver->CreateArchive(Path("hostile.wad").c_str());
  ASSERT_NE(hostile, nullptr);
  // The archiver is called directly because no file on disk can carry these names. The first
  // reduces to "escape.txt" and can be extracted; the second has no usable last part and is
  // refused.
  for (const char* name : {"../escape.txt", ".."}) {
    ContentHandle content = archiver->CreateContent(hostile, name);
    ASSERT_NE(content, nullptr);
    archiver->WriteContent(content, "bad", 3);
    archiver->CloseContent(content);
  }
  archiver->CloseArchive(hostile);
  std::string w = kWindow;
  // /proc takes no new files even from root, so creating the archive fails whoever runs the test;
  // a folder with its write permission removed would not stop root.
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "answer open-file /proc/nvx-arcbrowser-test.wad\n"
                 "click " +
                 w +
                 " \"Create Archive\"\n"
                 "wait-window ERROR\n"
                 "click ERROR OK\n"
                 "answer open-file " +
                 Path("hostile.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Open Archive\"\n"
                 "wait-text " +
                 w +
                 " escape.txt\n"
                 "click " +
                 w +
                 " Extract\n"
                 "wait-window ERROR\n"
                 "click ERROR OK\n"
                 "select " +
                 w +
                 " Contents ../escape.txt\n"
                 "answer folder " +
                 Path("out") +
                 "\n"
                 "click " +
                 w +
                 " Extract\n"
                 "wait-window READY 20000\n" +
                 kWaitGone +
                 "click READY OK\n"
                 "click " +
                 w +
                 " \"Select all\"\n"
                 "answer folder " +
                 Path("out") +
                 "\n"
                 "click " +
                 w +
                 " Extract\n"
                 "wait-window ERROR 20000\n" +
                 kWaitGone +
                 "click ERROR OK\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output << errors;
  ExpectScriptFinished();
  std::string missing;
  EXPECT_TRUE(InOrder(log,
                      {"caption=\"ERROR\" text=\"An error occured while creating the NVX-Archive!\\nLook at the "
                       "console for details!\\n\"",
                       "caption=\"ERROR\" text=\"You have not selected any file to extract!\"",
                       "caption=\"READY\" text=\"Files successfully extracted!\"",
                       "caption=\"ERROR\" text=\"Could not create output file!\""},
                      &missing))
      << missing << "\n"
      << log;
  // The message carries the content's name as the archive holds it, followed by "!", so ".."
  // prints as "..!".
  EXPECT_NE(output.find("ArcBrowser: Could not create the output file ..!\n"), std::string::npos) << output;
  EXPECT_EQ(ReadFile(Path("out/escape.txt")), "bad");
  // This is the folder above out/, where the file would have landed had "../escape.txt" been
  // joined to the chosen folder as it stands.
  EXPECT_FALSE(fsys::exists(Path("escape.txt")));
  EXPECT_FALSE(fsys::exists("/proc/nvx-arcbrowser-test.wad"));
}

// A cut archive, as "head -c 100" leaves it: it opens with a box naming the
// damage, Add Files is refused with the same reason and writes nothing.
TEST_F(ArcBrowserRun, ACutArchiveOpensReadOnlyAndAddFilesLeavesItAsItWas) {
  ArchiveHandle good = archiver->CreateArchive(Path("good.wad").c_str());
  ASSERT_NE(good, nullptr);
  ContentHandle content = archiver->CreateContent(good, "file1.bin");
  std::string bytes = Pattern(10000, 5);
  archiver->WriteContent(content, bytes.data(), uint32_t(bytes.size()));
  archiver->CloseContent(content);
  archiver->CloseArchive(good);
  // 100 bytes are the 40 before the first record, the 52 of the record and 8 of the content. The
  // record is whole and still promises 10000 bytes, so the content can be listed but not
  // extracted.
  WriteFile(Path("t100.wad"), ReadFile(Path("good.wad")).substr(0, 100));
  WriteFile(Path("in/new.bin"), Pattern(50000, 6));
  const std::string before = ReadFile(Path("t100.wad"));
  std::string w = kWindow;
  // Opening must succeed in spite of the damage: the warning is answered first, then file1.bin has
  // to appear in the list. Add Files and Extract each end in an ERROR box of their own, and the
  // window stays usable between them.
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "answer open-file " +
                 Path("t100.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Open Archive\"\n"
                 "wait-window WARNING 20000\n" +
                 kWaitGone +
                 "click WARNING OK\n"
                 "wait-text " +
                 w +
                 " file1.bin\n"
                 "answer open-file " +
                 Path("in/new.bin") +
                 "\n"
                 "click " +
                 w +
                 " \"Add Files\"\n"
                 "wait-window ERROR 20000\n"
                 "click ERROR OK\n"
                 "select " +
                 w +
                 " Contents file1.bin\n"
                 "answer folder " +
                 Path("out") +
                 "\n"
                 "click " +
                 w +
                 " Extract\n"
                 "wait-window ERROR 20000\n" +
                 kWaitGone +
                 "click ERROR OK\n"
                 "click " +
                 w + " Quit\n");
  EXPECT_EQ(code, 0) << output << errors;
  ExpectScriptFinished();
  // The same sentence must come back in three boxes: the warning at opening, the refusal to write
  // and the list of contents left out.
  const std::string damage = "the content 'file1.bin' is cut short: the file holds 8 of its 10000 bytes";
  std::string missing;
  EXPECT_TRUE(InOrder(log,
                      {"caption=\"WARNING\" text=\"The archive is damaged: " + damage,
                       "caption=\"ERROR\" text=\"The archive is damaged: " + damage +
                           ".\\nIt is open read-only; nothing is written to it.\"",
                       "caption=\"ERROR\" text=\"The archive is damaged; these contents were left out:\\n" + damage},
                      &missing))
      << missing << "\n"
      << log;
  // The refusal comes before the first file is begun, so not even its "Adding file" line may be
  // printed.
  EXPECT_EQ(output.find("Adding file"), std::string::npos) << output;
  EXPECT_EQ(ReadFile(Path("t100.wad")), before);
  // The cut content must leave nothing in the folder, neither its 8 bytes nor an empty file of its
  // name.
  EXPECT_TRUE(fsys::is_empty(Path("out")));
}

// Dark pixels in a button's place: its text, when the button is shown.
int DarkPixels(const platform::Bitmap& picture, const platform::Rect& place) {
  int dark = 0;
  // Only the lowest byte of a pixel is looked at, and values below 0x60 count as dark; each
  // comparison adds 0 or 1. The right and bottom edges do not belong to the place.
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x) dark += (picture.GetPixel(x, y) & 0xFF) < 0x60;
  return dark;
}

// The change to WadVault happens with no archive open and must ask nothing. With a.wad open, NO
// has to bring the selection back to WadVault, and YES closes the archive and switches to ArcOne.
// Open Archive then fails, since ArcOne cannot open anything.
TEST_F(ArcBrowserRun, ChangingTheArchiverAsksFirstAndAppliesTheButtonRule) {
  tree.AddModule("ArcOne", "System/Archivers");  // a name and nothing else: it supports no operation
  // WadVault stands first in the file, yet the script expects ArcOne to be chosen at the start, so
  // the order of the file does not decide.
  tree.Write("System/Config/Archivers.ini", "[WadVault]\r\n[ArcOne]\r\n");
  std::string w = kWindow;
  int code = Run("wait-window " + w +
                 " 10000\n"
                 "wait-text " +
                 w +
                 " ArcOne\n"  // the first name in order is chosen
                 "snapshot " +
                 w + " " + Path("arcone.png") +
                 "\n"
                 "select " +
                 w +
                 " #112 WadVault\n"
                 "answer open-file " +
                 Path("a.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Create Archive\"\n"
                 "wait-text " +
                 w + " " + Path("a.wad") +
                 "\n"
                 "snapshot " +
                 w + " " + Path("wadvault.png") +
                 "\n"
                 "answer messagebox NO\n"
                 "select " +
                 w +
                 " #112 ArcOne\n"
                 "wait-text " +
                 w +
                 " WadVault\n"
                 "answer messagebox YES\n"
                 "select " +
                 w +
                 " #112 ArcOne\n"
                 "answer open-file " +
                 Path("a.wad") +
                 "\n"
                 "click " +
                 w +
                 " \"Open Archive\"\n"
                 "wait-window ERROR\n"
                 "click ERROR OK\n"
                 "close " +
                 w + "\n");
  EXPECT_EQ(code, 0) << output << errors;
  ExpectScriptFinished();
  const std::string question =
      "dialog messagebox caption=\"Change Archiver\" text=\"The currently open archive will be closed if you change "
      "the NVX-Archiver!\\nContinue this operation?\\n\" answer=";
  std::string missing;
  // Both questions must follow the Create Archive dialog in the log, that is, come at a time when
  // an archive is open.
  EXPECT_TRUE(InOrder(log,
                      {"dialog open-file caption=\"Create Archive\"", question + "NO", question + "YES",
                       "caption=\"ERROR\" text=\"An error occured while opening the NVX-Archive!\\nLook at the "
                       "console for details!\\n\""},
                      &missing))
      << missing << "\n"
      << log;
  platform::Bitmap withArcOne, withWadVault;
  ASSERT_TRUE(platform::LoadPngFile(Path("arcone.png"), withArcOne, nullptr));
  ASSERT_TRUE(platform::LoadPngFile(Path("wadvault.png"), withWadVault, nullptr));
  // The places of the two buttons in the snapshot, in pixels. They are tied to the layout of the
  // window and have to move with the buttons, or the counts below would look at something else.
  const platform::Rect create = platform::Rect::FromSize(392, 167, 86, 36);
  const platform::Rect add = platform::Rect::FromSize(392, 217, 86, 36);
  // A hidden button leaves plain background, which must not have a single dark pixel; a shown one
  // has at least those of its caption.
  EXPECT_EQ(DarkPixels(withArcOne, create), 0);
  EXPECT_EQ(DarkPixels(withArcOne, add), 0);
  EXPECT_GT(DarkPixels(withWadVault, create), 0);
  EXPECT_GT(DarkPixels(withWadVault, add), 0);
}

}  // namespace
}  // namespace nvx::arcbrowser::test
