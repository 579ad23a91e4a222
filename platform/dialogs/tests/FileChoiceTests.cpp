/*
 * Tests the parts of the file dialogs that need no window: parsing and matching filters, splitting
 * the name field, and checking chosen names against the disk. CheckFileChoice gets the options,
 * whether it is a save, the folder and the names. It answers with a result, an error text or a
 * question about overwriting. The tests that touch files work in a folder of their own, made new
 * for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/dialogs/FileChoice.h"
#include "platform/dialogs/FileFilter.h"

namespace nvx::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileFilter, ParsesPairsWithEitherSeparator) {
  std::vector<FileFilter> f = ParseFileFilters("Bitmap Files|*.bmp|All Files|*.*");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Bitmap Files");
  EXPECT_EQ(f[0].patterns, std::vector<std::string>{"*.bmp"});
  // The length is given because the text holds zeros: 11 + 1 + 11 + 2 = 25. The two zeros at the
  // end must not add a second filter.
  std::string zeros("NVX-Archive\0*.WAD;*.PAK\0\0", 25);
  f = ParseFileFilters(zeros);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.WAD", "*.PAK"}));
  f = ParseFileFilters("");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(MatchesFilter("anything", f[0]));
}

// Each question mark needs one character: in "data1.wad" the second one takes the dot, "." then
// meets "w" and the match fails.
TEST(FileFilter, PatternsMatchIgnoringCase) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"font.BMP", "*.bmp", true},
      {"font.bmp.txt", "*.bmp", false},
      {"README", "*.*", true},
      {"a.kvs", "*.KVS", true},
      {"data01.wad", "data??.wad", true},
      {"data1.wad", "data??.wad", false},
      {"x.bmp", "*", true},
      {"abc", "a*c", true},
      {"abd", "a*c", false},
  };
  for (const auto& [name, pattern, expected] : cases)
    EXPECT_EQ(MatchesPattern(name, pattern), expected) << name << " " << pattern;
}

// Without quotes the whole field is one name, inner blanks included; quotes allow several names.
TEST(FileChoice, SplitsTheNameField) {
  EXPECT_EQ(SplitNameField("  my file.txt "), std::vector<std::string>{"my file.txt"});
  EXPECT_EQ(SplitNameField("\"a.bmp\" \"b c.bmp\""), (std::vector<std::string>{"a.bmp", "b c.bmp"}));
  EXPECT_TRUE(SplitNameField("   ").empty());
}

class FileChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    dir_ = fs::path(testing::TempDir()) / ("file_choice_test_" + std::to_string(getpid()));
    // Clears what an earlier run with the same id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "a.kvs") << "x";
    std::ofstream(dir_ / "b.kvs") << "y";
    std::ofstream(dir_ / "locked.kvs") << "z";
    ::chmod((dir_ / "locked.kvs").c_str(), 0444);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }

  fs::path dir_;
};

TEST_F(FileChoiceTest, OpenChecksExistenceAndReadOnly) {
  FileDialogOptions o;
  o.fileMustExist = o.pathMustExist = o.refuseReadOnly = true;
  o.defaultExtension = "kvs";
  // "a" does not exist as such; the default extension makes it a.kvs before the file is looked
  // for.
  FileChoiceOutcome r = CheckFileChoice(o, false, Dir(), {"a"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.result.path, (dir_ / "a.kvs").string());
  EXPECT_EQ(r.result.folder, Dir());

  r = CheckFileChoice(o, false, Dir(), {"missing.kvs"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "missing.kvs\nFile not found.\nCheck the file name and try again.");
  // The file exists and could be read, but has no write permission, which refuseReadOnly turns
  // into an error.
  r = CheckFileChoice(o, false, Dir(), {"locked.kvs"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "locked.kvs\nThis file is read-only.\nUse a different name.");
  // A full path replaces the folder passed in, and its missing folder is reported rather than the
  // missing file.
  r = CheckFileChoice(o, false, Dir(), {(dir_ / "nofolder" / "x.kvs").string()});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("The folder does not exist."), std::string::npos);
  // "sub" exists, but as a folder, so it is no valid choice for a file.
  r = CheckFileChoice(o, false, Dir(), {"sub"});
  EXPECT_FALSE(r.ok);
}

TEST_F(FileChoiceTest, MultipleSelectionGivesFolderAndNames) {
  FileDialogOptions o;
  o.fileMustExist = true;
  FileChoiceOutcome r = CheckFileChoice(o, false, Dir(), {"a.kvs", "b.kvs"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Only one file can be chosen here.");
  o.allowMultiple = true;
  r = CheckFileChoice(o, false, Dir(), {"a.kvs", "b.kvs"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.result.folder, Dir());
  EXPECT_EQ(r.result.names, (std::vector<std::string>{"a.kvs", "b.kvs"}));
  // For a dir_ of "/t/d" this is "/tmp/../t/d/b.kvs", another spelling of the same folder, which
  // must still go together with a.kvs.
  r = CheckFileChoice(o, false, Dir(), {"a.kvs", "/tmp/../" + (dir_ / "b.kvs").string().substr(1)});
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(FileChoiceTest, SaveAsksBeforeOverwritingAndAddsTheExtension) {
  FileDialogOptions o;
  o.pathMustExist = o.overwritePrompt = o.refuseReadOnly = true;
  o.defaultExtension = "KVS";
  // A new name is fine for saving, since fileMustExist is off. The extension keeps the case it has
  // in the options.
  FileChoiceOutcome r = CheckFileChoice(o, true, Dir(), {"new"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.result.path, (dir_ / "new.KVS").string());
  EXPECT_TRUE(r.overwriteQuestion.empty());
  r = CheckFileChoice(o, true, Dir(), {"a.kvs"});
  ASSERT_TRUE(r.ok);
  // An existing file is no error: ok stays true and the question is left for the caller to ask.
  EXPECT_EQ(r.overwriteQuestion, "a.kvs already exists.\nDo you want to replace it?");
  // A write-protected file is refused outright, without the question.
  r = CheckFileChoice(o, true, Dir(), {"locked.kvs"});
  EXPECT_FALSE(r.ok);
}

}  // namespace
}  // namespace nvx::platform
