// nvx-wad on damaged and read-only archives, on inputs it must refuse before
// touching the archive, and on names a file could not carry.
#include <algorithm>
#include <chrono>

#include "tools/nvx-wad/tests/NvxWadFixture.h"

namespace {

using namespace nvxwadtest;

// Three contents of 1000 bytes: records at 40, 1092, 2144, data right behind
// each record, the file 3196 bytes long.
class DamagedArchive : public NvxWad {
 protected:
  void SetUp() override {
    NvxWad::SetUp();
    // The seed is the code of the letter, so the three contents differ and a mix-up between them
    // would show.
    for (const char* name : {"a", "b", "c"}) Write(name, RandomBytes(1000, name[0]));
    ASSERT_EQ(Run("add s a b c").code, 0);
    // The cuts in kCuts rest on this layout: 40 + 3 * (52 + 1000) = 3196. If the format changes,
    // this stops the test before its offsets mislead.
    ASSERT_EQ(fsys::file_size(dir + "/s.wad"), 3196u);
  }
  void CutTo(size_t size) { fsys::resize_file(dir + "/s.wad", size); }
};

// One length to cut the archive to and what the commands must then give. The reading and changing
// commands share the damage line; check words its own, and may name a different spot.
struct Cut {
  size_t size;
  const char* listed;     // What list still prints.
  const char* damage;     // The line every command gives, after "s.wad ".
  const char* skipped;    // A line of extract before it, for a content it leaves out.
  const char* extracted;  // The contents extract still writes.
  const char* checked;    // The line of check, after "s.wad: ".
};

// At 3100 the entry of 'c' is whole and 3100 - 2196 = 904 bytes of its data are left. At 2170 the
// cut falls inside that entry, 2144..2196, so 'c' is not even listed. At 1500 the entry of 'c' is
// gone and 'b' keeps 1500 - 1144 = 356 bytes: list still shows it, extract leaves it out.
const Cut kCuts[] = {
    {3100, "1000\ta\n1000\tb\n1000\tc\n",
     "is damaged: the content 'c' is cut short: the file holds 904 of its 1000 bytes", "", "ab",
     "content 'c' at 2196..3196 lies beyond the end of the file"},
    {2170, "1000\ta\n1000\tb\n", "is damaged: the FAT entry at 2144 reaches beyond the end of the file (2170 bytes)",
     "", "ab", "FAT entry at 2144 lies beyond the end of the file"},
    {1500, "1000\ta\n1000\tb\n", "is damaged: the FAT entry at 2144 reaches beyond the end of the file (1500 bytes)",
     "nvx-wad: s.wad is damaged: the content 'b' is cut short: the file holds 356 of its 1000 bytes\n", "a",
     "content 'b' at 1144..2144 lies beyond the end of the file"},
};

// Runs the commands against each cut in turn: those that read must still give what is intact,
// those that change must refuse, and the exit code is 1 throughout.
TEST_F(DamagedArchive, EveryCommandSaysWhatIsDamagedAndExitsOne) {
  std::string whole = Read("s.wad");
  // The input of the add below has to exist, so that the refusal comes from the damage and not
  // from a missing file.
  Write("d", "new");
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.size);
    // Each cut starts from the whole archive again, since cutting to 3100 after 1500 could not
    // bring the lost bytes back.
    Write("s.wad", whole);
    CutTo(cut.size);
    std::string damage = std::string("nvx-wad: s.wad ") + cut.damage + "\n";
    std::string before = Read("s.wad");
    Result listed = Run("list s");
    EXPECT_EQ(listed.code, 1);
    EXPECT_EQ(listed.out, cut.listed);
    EXPECT_EQ(listed.err, damage);
    // The content 'a' lies before every cut, so its bytes come out whole, yet the exit code still
    // reports the damage.
    Result intact = Run("cat s a");
    EXPECT_EQ(intact.code, 1);
    EXPECT_EQ(intact.out, Read("a"));
    EXPECT_EQ(intact.err, damage);
    // A fresh folder for each cut: files from the round before would otherwise count as written in
    // this one.
    fsys::remove_all(dir + "/out");
    fsys::create_directory(dir + "/out");
    Result extracted = Run("extract s out");
    EXPECT_EQ(extracted.code, 1);
    // The line for a content left out comes before the line for the archive. Only the cut at 1500
    // has both; at 3100 the damage line itself names 'c'.
    EXPECT_EQ(extracted.err, cut.skipped + damage);
    std::string written;
    for (const auto& file : fsys::directory_iterator(dir + "/out")) {
      written += file.path().filename().string();
      EXPECT_EQ(Read("out/" + file.path().filename().string()), Read(file.path().filename().string()));
    }
    // A directory is iterated in no particular order, so the one-letter names are sorted before
    // they are compared with a text such as "ab".
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, cut.extracted);
    std::string unchanged = std::string("nvx-wad: s.wad ") + cut.damage + "; it is left unchanged\n";
    // Each of these would succeed on the whole archive: 'd' is new, 'a' is there and 'z' is free.
    for (const char* change : {"add s d", "remove s a", "rename s a z"}) {
      Result refused = Run(change);
      EXPECT_EQ(refused.code, 1) << change;
      EXPECT_EQ(refused.err, unchanged) << change;
    }
    Result checked = Run("check s");
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.err, std::string("nvx-wad: s.wad: ") + cut.checked + "\n");
    // Covers the whole round, the refused changes included: the cut file must still hold the same
    // bytes.
    EXPECT_EQ(Read("s.wad"), before);
  }
}

// With 904 of 1000 bytes left, cat prints nothing rather than the part it could read, and extract
// makes no file for 'c'. Naming 'c' before 'b' shows that extract goes on after the content it
// leaves out.
TEST_F(DamagedArchive, AContentCutShortIsNotWrittenOut) {
  CutTo(3100);
  std::string damage =
      "nvx-wad: s.wad is damaged: the content 'c' is cut short: the file holds 904 of its 1000 bytes\n";
  Result cat = Run("cat s c");
  EXPECT_EQ(cat.code, 1);
  EXPECT_EQ(cat.out, "");
  EXPECT_EQ(cat.err, damage);
  fsys::create_directory(dir + "/out");
  Result extracted = Run("extract s out c b");
  EXPECT_EQ(extracted.code, 1);
  EXPECT_EQ(extracted.err, damage);
  EXPECT_FALSE(fsys::exists(dir + "/out/c"));
  EXPECT_EQ(Read("out/b"), Read("b"));
}

// The first record begins at 40, so 30 bytes end before any entry. Commands that open the archive
// pass on the reading error, while check gives a line of its own.
TEST_F(DamagedArchive, AHeadCutShortOpensNothing) {
  CutTo(30);
  std::string unread = "nvx-wad: Could not read data from WAD-Archive 's.wad' while operation: reading header!\n";
  fsys::create_directory(dir + "/out");
  for (const char* command : {"list s", "cat s a", "extract s out", "add s a", "remove s a", "rename s a z"}) {
    Result result = Run(command);
    EXPECT_EQ(result.code, 1) << command;
    EXPECT_EQ(result.err, unread) << command;
  }
  ExpectFailure("check s", "s.wad: the file ends inside the info block");
  EXPECT_EQ(fsys::file_size(dir + "/s.wad"), 30u);
}

TEST_F(NvxWad, ReadingLeavesTheArchiveAsItWas) {
  Write("a", "first");
  Write("b", RandomBytes(100000, 3));
  ASSERT_EQ(Run("add s a b").code, 0);
  std::string path = dir + "/s.wad";
  // An hour back, so that a write during the test changes the time even where the file system
  // keeps it coarsely.
  fsys::last_write_time(path, fsys::last_write_time(path) - std::chrono::hours(1));
  // The mode alone would not stop a write by root, so bytes and time are compared as well.
  fsys::permissions(path, fsys::perms::owner_read | fsys::perms::group_read | fsys::perms::others_read);
  std::string before = Read("s.wad");
  // Read back after it was set, so the comparison uses the time as the file system stored it.
  auto stamp = fsys::last_write_time(path);
  fsys::create_directory(dir + "/out");
  for (const char* command : {"list s", "cat s b", "extract s out", "extract s out a", "check s"}) {
    Result result = Run(command);
    EXPECT_EQ(result.code, 0) << command;
    EXPECT_EQ(result.err, "") << command;
    EXPECT_EQ(Read("s.wad"), before) << command;
    EXPECT_EQ(fsys::last_write_time(path), stamp) << command;
  }
  EXPECT_EQ(Read("out/b"), Read("b"));
}

// An add with several files is all or nothing: one bad input refuses the good ones before it too,
// as 'b' in several of these commands shows.
TEST_F(NvxWad, AddRefusesUpFrontAndLeavesTheArchive) {
  Write("a", "first");
  Write("b", "second");
  ASSERT_EQ(Run("add s a").code, 0);
  // A second name for the same file: comparing paths as text would not find that link.wad is the
  // archive.
  fsys::create_hard_link(dir + "/s.wad", dir + "/link.wad");
  // Sparse files: big in size, no blocks on disk.
  std::ofstream(dir + "/huge").close();
  fsys::resize_file(dir + "/huge", 2500ull << 20);
  std::ofstream(dir + "/half").close();
  // 1100 MiB fits below the limit of 2048 MiB once but not twice, which the add of both halves
  // needs.
  fsys::resize_file(dir + "/half", 1100ull << 20);
  struct Refusal {
    const char* arguments;
    const char* line;
  } refusals[] = {
      {"add s s.wad", "'s.wad' is the archive itself"},
      {"add s b ./s.wad", "'./s.wad' is the archive itself"},
      {"add s.wad link.wad", "'link.wad' is the archive itself"},
      {"add s huge", "adding 'huge' would take 's.wad' past its limit of 2 GiB"},
      {"add s b half half2", "'half2' is no file"},
      {"add s b a", "a content named 'a' exists already"},
      {"add s b B", "a content named 'B' exists already"},
  };
  std::ofstream(dir + "/other-half").close();
  fsys::resize_file(dir + "/other-half", 1100ull << 20);
  // 'B' must exist as a file, or the add of "b B" would stop at "is no file". The archive holds
  // only 'a' at this point, so the clash is between the two inputs, compared without regard to
  // case.
  Write("B", "upper");
  std::string before = Read("s.wad");
  for (const Refusal& refusal : refusals) {
    ExpectFailure(refusal.arguments, refusal.line);
    EXPECT_EQ(Read("s.wad"), before) << refusal.arguments;
  }
  // The sizes are summed over the inputs: 'half' still fits, then 1100 + 1100 = 2200 MiB passes
  // 2048, so the line names the second file.
  ExpectFailure("add s half other-half", "adding 'other-half' would take 's.wad' past its limit of 2 GiB");
  EXPECT_EQ(Read("s.wad"), before);
  ExpectFailure("add fresh huge", "adding 'huge' would take 'fresh.wad' past its limit of 2 GiB");
  // The limit is checked before a missing archive is created, so no empty fresh.wad stays behind.
  EXPECT_FALSE(fsys::exists(dir + "/fresh.wad"));
}

// Both add and rename refuse such names. The error stays on one line because control characters
// are printed as escapes: a tab as \t, a newline as \n, the bell as \x07. A backslash is printed
// as it is.
TEST_F(NvxWad, NamesAFileCannotCarryAreRefused) {
  Write("a", "first");
  Write(std::string("tab\there"), "t");
  Write(std::string("line\nbreak"), "n");
  ASSERT_EQ(Run("add s a").code, 0);
  std::string before = Read("s.wad");
  struct Refusal {
    std::vector<std::string> arguments;
    const char* line;
  } refusals[] = {
      {{"add", "s", "tab\there"}, "the name 'tab\\there' holds a control character"},
      {{"add", "s", "line\nbreak"}, "the name 'line\\nbreak' holds a control character"},
      {{"rename", "s", "a", ""}, "the name '' gives no file name"},
      {{"rename", "s", "a", "."}, "the name '.' gives no file name"},
      {{"rename", "s", "a", ".."}, "the name '..' gives no file name"},
      {{"rename", "s", "a", "a/b"}, "the name 'a/b' holds a path separator"},
      {{"rename", "s", "a", "a\\b"}, "the name 'a\\b' holds a path separator"},
      {{"rename", "s", "a", "x\ty"}, "the name 'x\\ty' holds a control character"},
      {{"rename", "s", "a", "bell\a"}, "the name 'bell\\x07' holds a control character"},
  };
  for (const Refusal& refusal : refusals) {
    // RunArgs quotes each argument; through Run the shell would split the names at the tab or
    // newline and drop the empty one.
    Result result = RunArgs(refusal.arguments);
    EXPECT_EQ(result.code, 1) << refusal.line;
    EXPECT_EQ(result.err, std::string("nvx-wad: ") + refusal.line + "\n");
    EXPECT_EQ(Read("s.wad"), before) << refusal.line;
  }
  EXPECT_EQ(Run("list s").out, "5\ta\n");
}

TEST_F(NvxWad, ExtractSkipsNamesAFileCannotCarryAndGoesOn) {
  for (const char* name : {"a", "b", "c", "d"}) Write(name, std::string("bytes of ") + name);
  ASSERT_EQ(Run("add s a b c d").code, 0);
  // Records at 40, 102, 164, 226: each content holds 10 bytes.
  SetName("s.wad", 40, "");
  // Names that add and rename refuse can only get in by writing to the entry directly.
  SetName("s.wad", 102, "tab\there");
  SetName("s.wad", 164, "..");
  fsys::create_directory(dir + "/out");
  Result result = Run("extract s out");
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err,
            "nvx-wad: the content name '' gives no file name\n"
            "nvx-wad: the content name 'tab\\there' holds a control character\n"
            "nvx-wad: the content name '..' gives no file name\n");
  EXPECT_EQ(Read("out/d"), "bytes of d");
  // Only 'd' is there: the three skipped contents leave no file, not even a partial one.
  EXPECT_EQ(std::distance(fsys::directory_iterator(dir + "/out"), fsys::directory_iterator()), 1);
}

}  // namespace
