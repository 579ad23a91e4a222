// nvx-wad run as a separate process, the way people and scripts use it.
#include "tools/nvx-wad/tests/NvxWadFixture.h"

namespace {

using namespace nvxwadtest;

// Takes one archive through its whole life. The sizes cover an empty file and one of 300000 bytes,
// and the zeros would expose any handling of contents as text that ends at a NUL.
TEST_F(NvxWad, FilesComeBackExactly) {
  Write("empty", "");
  Write("text.txt", "one\ntwo\n");
  Write("big.bin", RandomBytes(300000, 1));
  fsys::create_directory(dir + "/sub");
  Write("sub/zeros", std::string(5000, '\0'));
  ASSERT_EQ(Run("create store").code, 0);
  EXPECT_TRUE(fsys::exists(dir + "/store.wad"));
  Result added = Run("add store empty text.txt big.bin sub/zeros");
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(added.err, "");
  // Contents are listed in the order they were added, and 'sub/zeros' is stored under the last
  // part of its path.
  EXPECT_EQ(Run("list store.wad").out, "0\tempty\n8\ttext.txt\n300000\tbig.bin\n5000\tzeros\n");
  EXPECT_EQ(Run("cat store text.txt").out, "one\ntwo\n");
  fsys::create_directory(dir + "/out");
  ASSERT_EQ(Run("extract store out").code, 0);
  EXPECT_EQ(Read("out/big.bin"), Read("big.bin"));
  EXPECT_EQ(Read("out/zeros"), Read("sub/zeros"));
  EXPECT_EQ(Read("out/empty"), "");
  fsys::create_directory(dir + "/one");
  // Contents are found without regard to case, so TEXT.TXT picks text.txt and nothing else.
  ASSERT_EQ(Run("extract store one TEXT.TXT").code, 0);
  EXPECT_EQ(std::distance(fsys::directory_iterator(dir + "/one"), fsys::directory_iterator()), 1);
  ASSERT_EQ(Run("remove store big.bin empty").code, 0);
  ASSERT_EQ(Run("rename store zeros nothing").code, 0);
  EXPECT_EQ(Run("list store").out, "8\ttext.txt\n5000\tnothing\n");
  Result checked = Run("check store");
  // The removed records leave 40..92 and 152..300204, kept apart by text.txt at 92..152. That
  // makes two free ranges with 52 + 300052 = 300104 bytes, or 293.1 KB of 1024 bytes.
  EXPECT_EQ(checked.code, 0);
  EXPECT_EQ(checked.out,
            "store.wad: consistent, 2 contents, 2 free ranges; 293.1 KB unused, `nvx-wad compact` gives "
            "them back\n");
  ASSERT_EQ(Run("compact store").code, 0);
  EXPECT_EQ(Run("check store").out, "store.wad: consistent, 2 contents, 0 free ranges\n");
}

// A missing archive is created by add, but a missing folder is not.
TEST_F(NvxWad, AddMakesAMissingArchive) {
  Write("f", "bytes");
  ASSERT_EQ(Run("add fresh f").code, 0);
  EXPECT_EQ(Run("list fresh.wad").out, "5\tf\n");
  ExpectFailure("add nowhere/fresh f",
                "WAD-Archive cannot be created because the file 'nowhere/fresh.wad' could not be created!");
}

TEST_F(NvxWad, ArchiveNamesFollowTheWadRule) {
  ASSERT_EQ(Run("create a.WAD").code, 0);
  ASSERT_EQ(Run("create b.txt").code, 0);
  EXPECT_TRUE(fsys::exists(dir + "/a.WAD"));
  EXPECT_TRUE(fsys::exists(dir + "/b.txt.wad"));
  EXPECT_EQ(Run("list a.wad").code, 1);  // another file: a.wad.wad is not there
  EXPECT_EQ(Run("list a.WAD").code, 0);
}

// Only the last part of a stored name decides where extract writes, so "../../escaped" ends up as
// 'escaped' inside the folder.
TEST_F(NvxWad, ExtractKeepsOutputsInsideTheFolder) {
  // The names come from another writer: nvx-wad itself refuses them.
  Write("x", "payload");
  ASSERT_EQ(Run("create s").code, 0);
  ASSERT_EQ(Run("add s x").code, 0);
  SetName("s.wad", 40, "../../escaped");
  fsys::create_directories(dir + "/deep/out");
  ASSERT_EQ(Run("extract s deep/out").code, 0);
  EXPECT_EQ(Read("deep/out/escaped"), "payload");
  // This is where deep/out/../../escaped would lead if the stored path were followed.
  EXPECT_FALSE(fsys::exists(dir + "/escaped"));
  Write("y", "other");
  ASSERT_EQ(Run("add s y").code, 0);
  SetName("s.wad", 99, "sub/escaped");  // 40 + 52 + 7 payload bytes
  // "../../escaped" and "sub/escaped" both come down to 'escaped'. The clash is found before
  // anything is written, so the file from the first extract keeps its payload.
  ExpectFailure("extract s deep/out", "two contents would both be written to 'deep/out/escaped'");
  EXPECT_EQ(Read("deep/out/escaped"), "payload");
  // Remove takes the full stored name, not the last part that extract uses. Afterwards the entry
  // at 40 is the only content left.
  ASSERT_EQ(Run("remove s sub/escaped").code, 0);
  SetName("s.wad", 40, "..");
  ExpectFailure("extract s deep/out", "the content name '..' gives no file name");
  SetName("s.wad", 40, "dir/.");
  ExpectFailure("extract s deep/out", "the content name 'dir/.' gives no file name");
}

// Covers wrong arguments, missing files and names, and clashes. ExpectFailure compares the whole
// of standard error, so a second line from the engine would fail the test too.
TEST_F(NvxWad, FailuresGiveOneLineAndExitCodeOne) {
  Write("f", "1");
  Write("g", "2");
  Write("no.wad", "this is not an archive but text");
  // One character more than the 31 a name may have. The file exists, so only the length can be the
  // reason for the refusal.
  Write(std::string(32, 'n'), "long");
  ASSERT_EQ(Run("create s").code, 0);
  ASSERT_EQ(Run("add s f g").code, 0);
  ExpectFailure("", "no command given; see nvx-wad --help");
  ExpectFailure("frobnicate s", "unknown command 'frobnicate'; see nvx-wad --help");
  ExpectFailure("rename s f", "wrong arguments for 'rename'; see nvx-wad --help");
  ExpectFailure("list missing", "The WAD-Archive 'missing.wad' could not be opened!");
  ExpectFailure("list no", "The file 'no.wad' is no WAD-Archive!");
  ExpectFailure("add s f", "a content named 'f' exists already");
  ExpectFailure("add s nothing-here", "'nothing-here' is no file");
  ExpectFailure("add s " + std::string(32, 'n'),
                "the name '" + std::string(32, 'n') + "' is longer than 31 characters");
  ExpectFailure("extract s nowhere", "'nowhere' does not exist");
  ExpectFailure("extract s f", "'f' is no folder");
  ExpectFailure("extract s . zzz", "no content named 'zzz'");
  // The file is written under a name of its own first: a folder there stops it, even for root.
  fsys::create_directories(dir + "/blocked/f.nvx-part/inside");
  ExpectFailure("extract s blocked f", "cannot write 'blocked/f': Is a directory");
  ExpectFailure("remove s zzz", "no content named 'zzz'");
  // 'G' clashes with the content 'g', as names differing only in case count as the same.
  ExpectFailure("rename s f G", "a content named 'G' exists already");
  ExpectFailure("rename s zzz y", "no content named 'zzz'");
  ExpectFailure("cat s zzz", "no content named 'zzz'");
  ExpectFailure("check missing", "missing.wad: no such file");
  ExpectFailure("check no", "no.wad: the file does not begin with KVARCHIVFILE");
  // After all these failures both contents are still there under their old names.
  EXPECT_EQ(Run("list s").out, "1\tf\n1\tg\n");
}

// Links the chain 40 -> 93 -> 40, which a reader that just follows it would never leave.
TEST_F(NvxWad, CheckFindsACircularChain) {
  ASSERT_EQ(Run("create s").code, 0);
  Write("a", "A");
  Write("b", "B");
  ASSERT_EQ(Run("add s a b").code, 0);
  std::string bytes = Read("s.wad");
  // The second entry (at 93: 40 + 52 + 1 data byte) points back at the first.
  bytes[93 + 48] = 40;
  Write("s.wad", bytes);
  ExpectFailure("check s", "s.wad: the FAT chain runs in a circle at 40");
  Result listed = Run("list s");
  EXPECT_EQ(listed.code, 1);
  // Each content is listed once before the circle is reported, so the damage costs the exit code
  // but not the listing.
  EXPECT_EQ(listed.out, "1\ta\n1\tb\n");
  EXPECT_EQ(listed.err, "nvx-wad: s.wad is damaged: the FAT chain runs in a circle at 40\n");
}

TEST_F(NvxWad, HelpDescribesEveryCommand) {
  Result help = Run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"create", "list", "add", "extract", "remove", "rename", "cat", "check"}) {
    // The two spaces before and ARCHIVE after the command match its usage entry, not a mention of
    // the word elsewhere in the text.
    EXPECT_NE(help.out.find(std::string("  ") + command + " ARCHIVE"), std::string::npos) << command;
  }
}

}  // namespace
