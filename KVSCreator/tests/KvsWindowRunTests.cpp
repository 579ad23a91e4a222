// The sprite archive editor in the real kernel, driven by an automation
// script; the archives it writes compared with nvx-kvs's.
#include <gtest/gtest.h>

#include "testing/ToolWindowRun.h"

namespace nvx::kvs {
namespace {

using test::Le32;
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;
using test::ToolWindowRun;

// The title stands in quotes because it contains spaces. It must match the title
// EditorWindow::Start gives the window.
const std::string kWindow = "\"KVS Creator 1.0\"";

// Replaces the text of a field with the given one.
std::string Fill(int id, const std::string& text) {
  // The click gives the field the focus; HOME and SHIFT+END then select its whole text, so the
  // typing replaces it instead of adding to it.
  return "click " + kWindow + " #" + std::to_string(id) + "\nkey HOME\nkey SHIFT+END\ntype \"" + text + "\"\n";
}

std::string Click(const std::string& control) { return "click " + kWindow + " \"" + control + "\"\n"; }

// These repeat values of the ControlId enum, which counts up from kArchiveGroup = 100, as does the
// #104 in the scripts, the sprite list. Inserting an id there shifts the later ones, and these
// numbers must follow.
constexpr int kName = 115, kTexture = 116, kX1 = 117, kY1 = 118, kX2 = 119, kY2 = 120;

// Members are built in the order they are declared, so the folder has to stand before the run that
// is constructed from it.
class KvsWindowRun : public ::testing::Test {
 protected:
  int Kvs(const std::string& args) { return RunTool("nvx-kvs", args, dir.File("tool")).exitCode; }
  ScratchFolder dir;
  ToolWindowRun run{dir, "KVS Creator 1.0"};
};

// Drives a whole session: create an archive, enter two sprites, change one, save, load the file
// again and quit. The tool then builds the same archive from commands, and the two files must
// match byte for byte.
TEST_F(KvsWindowRun, CreateAddEditSaveAndReloadAsTheToolWrites) {
  const std::string file = dir.File("sprites.KVS");
  // Answers are given ahead of the click that opens their dialog. The save name is given without
  // an extension and comes back as sprites.KVS. WALL is picked again after DOOR was added, so the
  // edit to bricks2 shows that selecting a row leads to the right record. The wait for BRICKS2
  // after loading proves that the text came from the file.
  int code = run.Run("KVSCreator", "wait-window " + kWindow +
                                       " 10000\n"
                                       "answer save-file " +
                                       dir.File("sprites") + "\n" + Click("Create") + "wait-text " + kWindow + " " +
                                       file + "\n" + Click("Add new...") + Fill(kName, "wall") +
                                       Fill(kTexture, "bricks") + Fill(kX1, "1") + Fill(kY1, "2") + Fill(kX2, "30") +
                                       Fill(kY2, "40") + Click("Alpha Blending") + Click("Add new...") +
                                       Fill(kName, "door") + Fill(kTexture, "wood") + "wait-text " + kWindow +
                                       " WOOD\n"  // the typing before has been taken
                                       "select " +
                                       kWindow + " #104 WALL\n" + Fill(kTexture, "bricks2") + Click("Save") +
                                       "answer messagebox NO\n"
                                       "answer open-file " +
                                       file + "\n" + Click("Load") + "wait-text " + kWindow +
                                       " DOOR\n"
                                       "select " +
                                       kWindow +
                                       " #104 WALL\n"
                                       "wait-text " +
                                       kWindow +
                                       " BRICKS2\n"
                                       "answer messagebox NO\n" +
                                       Click("Quit"));
  EXPECT_EQ(code, 0) << run.output;
  // The question comes twice: Load closes the open archive before reading, and Quit closes the
  // loaded one. Both still hold sprites, so both ask, although the first had just been saved.
  run.ExpectLogged({"dialog save-file caption=\"Select new KVS Archive name\" text=\"\" answer=" + file,
                    "dialog open-file caption=\"Select KVS Archive\" text=\"\" answer=" + file,
                    "caption=\"QUESTION\" text=\"Would you like to save the open KVS Archive?\" answer=NO",
                    "caption=\"QUESTION\" text=\"Would you like to save the open KVS Archive?\" answer=NO"});
  run.ExpectPrinted({"KVS Creator: Create KVS Archive " + file + "!\n", "KVS Creator: File contains 0 sprites\n",
                     "KVS Creator: Saving data to KVS Archive " + file + "...\n", "KVS Creator: Successfully saved!\n",
                     "KVS Creator: KVS Archive " + file + " closed!\n", "KVS Creator: Opening KVS Archive " + file,
                     "KVS Creator: File contains 2 sprites\n", "KVS Creator: Successfully opened!\n",
                     "KVS Creator: KVS Archive " + file + " closed!\n"});
  const std::string tool = Quote(dir.File("tool.KVS"));
  ASSERT_EQ(Kvs("create " + tool), 0);
  ASSERT_EQ(Kvs("add " + tool + " WALL BRICKS2 1 2 30 40 --alpha"), 0);
  // DOOR's rectangle and check box were left untouched in the editor, which must equal four zeros
  // and no --alpha here.
  ASSERT_EQ(Kvs("add " + tool + " DOOR WOOD 0 0 0 0"), 0);
  auto made = ReadBytes(file);
  // The 20-byte header and two entries of 78 bytes.
  EXPECT_EQ(made.size(), 176u);
  EXPECT_EQ(made, ReadBytes(dir.File("tool.KVS")));
}

// Covers both ways an archive closes. The empty one closes without a word, and the one with
// sprites is saved by answering yes while quitting, new sprite included.
TEST_F(KvsWindowRun, TheCloseQuestionSavesOnYesAndAnEmptyArchiveClosesWithoutIt) {
  const std::string file = dir.File("old.KVS");
  ASSERT_EQ(Kvs("create " + Quote(file)), 0);
  ASSERT_EQ(Kvs("add " + Quote(file) + " KEEP TEX 1 1 2 2"), 0);
  ASSERT_EQ(Kvs("create " + Quote(dir.File("empty.KVS"))), 0);
  // Longer than the 32 characters the name field accepts, so the limit on typing takes effect.
  std::string longName(40, 'n');
  int code = run.Run("KVSCreator", "wait-window " + kWindow +
                                       " 10000\n"
                                       "answer open-file " +
                                       dir.File("empty.KVS") + "\n" + Click("Load") + "wait-text " + kWindow + " " +
                                       dir.File("empty.KVS") + "\n" + Click("Close") + "answer open-file " + file +
                                       "\n" + Click("Load") + "wait-text " + kWindow + " KEEP\n" + Click("Add new...") +
                                       Fill(kName, longName) + "answer messagebox YES\n" + Click("Quit"));
  EXPECT_EQ(code, 0) << run.output;
  run.ExpectLogged({"dialog open-file caption=\"Select KVS Archive\" text=\"\" answer=" + dir.File("empty.KVS"),
                    "dialog open-file caption=\"Select KVS Archive\" text=\"\" answer=" + file,
                    "caption=\"QUESTION\" text=\"Would you like to save the open KVS Archive?\" answer=YES"});
  EXPECT_EQ(run.log.find("QUESTION"), run.log.rfind("QUESTION")) << run.log;  // the empty one was not asked about
  // The file held one sprite before, 98 bytes. A size of 176 and a count of 2 in the header at
  // offset 12 show that the yes did write it.
  auto saved = ReadBytes(file);
  ASSERT_EQ(saved.size(), 176u);
  // KEEP sorts before the name made of N, so the new sprite is the second entry, at 98. Its name
  // follows the 4-byte offset of the next entry and fills 32 bytes, the last one a zero.
  EXPECT_EQ(Le32(saved, 12), 2u);
  // Typed names stop at 32 characters; 31 are kept.
  EXPECT_EQ(std::string(saved.begin() + 98 + 4, saved.begin() + 98 + 4 + 32), std::string(31, 'N') + '\0');
}

// Three failures in one session: a file of another kind, an archive with a bad offset, and a path
// where no file can be made. Each must show its box and leave the editor usable for the next step.
TEST_F(KvsWindowRun, ArchivesItCannotReadOrMakeGetTheirBoxes) {
  test::WriteBytes(dir.File("text.KVS"), {'h', 'e', 'l', 'l', 'o'});
  const std::string broken = dir.File("broken.KVS");
  ASSERT_EQ(Kvs("create " + Quote(broken)), 0);
  ASSERT_EQ(Kvs("add " + Quote(broken) + " A T 1 1 2 2"), 0);
  auto bytes = ReadBytes(broken);
  // Only the low byte of the offset changes, from 20 to 240, while the file is 98 bytes long. The
  // rest stays valid, so the reader accepts the header and fails on the jump.
  bytes[16] = 0xF0;  // the first entry lies beyond the end
  test::WriteBytes(broken, bytes);
  // The error boxes are waited for and clicked like windows, which shows that they really appear.
  // No answer is prepared for the closing question: no archive ever opens, so Quit has nothing to
  // ask about.
  int code = run.Run("KVSCreator", "wait-window " + kWindow +
                                       " 10000\n"
                                       "answer open-file " +
                                       dir.File("text.KVS") + "\n" + Click("Load") +
                                       "wait-window ERROR\nclick ERROR OK\n"
                                       "answer open-file " +
                                       broken + "\n" + Click("Load") +
                                       "wait-window ERROR\nclick ERROR OK\n"
                                       "answer save-file /proc/nvx-kvs-test.KVS\n" +
                                       Click("Create") + "wait-window ERROR\nclick ERROR OK\n" + Click("Quit"));
  EXPECT_EQ(code, 0) << run.output;
  run.ExpectLogged({"caption=\"ERROR\" text=\"Error while opening the KVS Archive!\"",
                    "caption=\"ERROR\" text=\"Error while opening the KVS Archive!\"",
                    "caption=\"ERROR\" text=\"Error while creating KVS Archive!\""});
  // The boxes use the same text for both failed loads; the printed lines tell the causes apart.
  run.ExpectPrinted({"KVS Creator: The file is no KVS Archive!\n",
                     "KVS Creator: Could not jump to sprite-offset into file!\n",
                     "KVS Creator: Could not create the file /proc/nvx-kvs-test.KVS!\n"});
  // Failing to open an archive must not write to it.
  EXPECT_EQ(ReadBytes(broken), bytes);
}

}  // namespace
}  // namespace nvx::kvs
