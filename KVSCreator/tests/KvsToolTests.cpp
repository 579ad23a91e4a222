/*
 * Runs the nvx-kvs command line tool on archives in a scratch folder and checks exit codes,
 * printed text and the bytes left on disk. Each test makes its own folder and files, then lets one
 * command build on the file the previous one wrote. Failure cases also compare the file before and
 * after, since a refused command must not change it.
 */
#include <gtest/gtest.h>

#include "testing/ContentFixtures.h"

namespace nvx::kvs {
namespace {

using test::Le32;
using test::Quote;
using test::ReadBytes;
using test::RunTool;
using test::ScratchFolder;
using test::ToolResult;

ToolResult Kvs(const ScratchFolder& dir, const std::string& args) { return RunTool("nvx-kvs", args, dir.File("run")); }

TEST(KvsTool, CreateAddListRemoveRoundTrip) {
  ScratchFolder dir;
  const std::string file = Quote(dir.File("s.kvs"));
  ASSERT_EQ(Kvs(dir, "create " + file).exitCode, 0);
  // An archive without sprites is its 20-byte header alone.
  EXPECT_EQ(ReadBytes(dir.File("s.kvs")).size(), 20u);
  auto add1 = Kvs(dir, "add " + file + " zed wood 1 2 3 4 --alpha");
  ASSERT_EQ(add1.exitCode, 0) << add1.err;
  auto add2 = Kvs(dir, "add " + file + " Arrow stone -5 6 7 8");
  ASSERT_EQ(add2.exitCode, 0) << add2.err;
  const auto bytes = ReadBytes(dir.File("s.kvs"));
  // Two entries of 78 bytes follow the header: 20 + 78 + 78 = 176.
  ASSERT_EQ(bytes.size(), 176u);
  // The header's offset at 16 leads to the first entry. Each entry starts with the offset where
  // the next begins, 20 + 78 = 98, and the last one's points to the end of the file.
  EXPECT_EQ(Le32(bytes, 16), 20u);
  EXPECT_EQ(Le32(bytes, 20), 98u);
  EXPECT_EQ(Le32(bytes, 98), 176u);

  auto list = Kvs(dir, "list " + file);
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // ARROW was added second but is listed first: the output goes by name, in capitals. The last
  // column is the alpha flag.
  EXPECT_EQ(list.out, "ARROW\tSTONE\t-5\t6\t7\t8\t0\nZED\tWOOD\t1\t2\t3\t4\t1\n");

  // The lower-case name finds ARROW, and the file shrinks by one entry to 98 bytes.
  ASSERT_EQ(Kvs(dir, "remove " + file + " arrow").exitCode, 0);
  EXPECT_EQ(Kvs(dir, "list " + file).out, "ZED\tWOOD\t1\t2\t3\t4\t1\n");
  EXPECT_EQ(ReadBytes(dir.File("s.kvs")).size(), 98u);
}

TEST(KvsTool, FailuresAreOneLineOnStandardError) {
  ScratchFolder dir;
  std::vector<uint8_t> outside = {'K', 'V', 'S', 'P', 'R', 'I', 'T', 'E'};
  // The header promises 2 sprites with the first at 20, but that entry sends the reader on to 500,
  // far beyond the file's 98 bytes.
  for (uint32_t v : {1u, 2u, 20u, 500u}) test::Put32(outside, v);
  outside.resize(98, 0);
  test::WriteBytes(dir.File("bad.kvs"), outside);
  // This archive must exist and be readable, so that the remove case fails on the sprite's name
  // and the 99999 case on the number, not on opening the file.
  ASSERT_EQ(Kvs(dir, "create " + Quote(dir.File("ok.kvs"))).exitCode, 0);
  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {"list " + Quote(dir.File("bad.kvs")),
       "nvx-kvs: KVS Creator: Could not jump to sprite-offset into file! (" + dir.File("bad.kvs") + ")\n"},
      {"list " + Quote(dir.File("none.kvs")),
       "nvx-kvs: KVS Creator: Could not open the file! (" + dir.File("none.kvs") + ")\n"},
      {"add " + Quote(dir.File("none.kvs")) + " A T 1 2 3 4",
       "nvx-kvs: KVS Creator: Could not open the file! (" + dir.File("none.kvs") + ")\n"},
      {"create " + Quote(dir.File("no/such.kvs")),
       "nvx-kvs: KVS Creator: Could not create the file " + dir.File("no/such.kvs") + "!\n"},
      {"remove " + Quote(dir.File("ok.kvs")) + " X", "nvx-kvs: no sprite named X in " + dir.File("ok.kvs") + "\n"},
      {"add " + Quote(dir.File("ok.kvs")) + " A T 1 2 3 99999",
       "nvx-kvs: X1, Y1, X2 and Y2 take numbers from -32768 to 32767\n"},
      {"add " + Quote(dir.File("bad.kvs")) + " A T 1 2 3 4",
       "nvx-kvs: KVS Creator: Could not jump to sprite-offset into file! (" + dir.File("bad.kvs") + ")\n"},
      {"frobnicate", "nvx-kvs: unknown command frobnicate (see --help)\n"},
  };
  for (const Case& c : cases) {
    auto run = Kvs(dir, c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
  }
  EXPECT_EQ(ReadBytes(dir.File("bad.kvs")), outside);  // a failed add leaves the file alone
}

TEST(KvsTool, ASecondSpriteOfANameIsRefusedUnlessItReplaces) {
  ScratchFolder dir;
  const std::string path = dir.File("s.kvs");
  const std::string file = Quote(path);
  ASSERT_EQ(Kvs(dir, "create " + file).exitCode, 0);
  ASSERT_EQ(Kvs(dir, "add " + file + " arrow wood 1 2 3 4").exitCode, 0);
  ASSERT_EQ(Kvs(dir, "add " + file + " bow wood 0 0 1 1").exitCode, 0);
  const auto before = ReadBytes(path);
  // Any spelling of the name counts as the same sprite, and the message shows the stored one.
  for (const char* name : {"arrow", "ARROW", "Arrow"}) {
    auto again = Kvs(dir, "add " + file + " " + name + " stone 5 6 7 8 --alpha");
    EXPECT_EQ(again.exitCode, 1) << name;
    EXPECT_EQ(again.err, "nvx-kvs: a sprite named ARROW exists already in " + path + " (--replace replaces it)\n");
    EXPECT_EQ(ReadBytes(path), before) << name;
  }
  auto replaced = Kvs(dir, "add " + file + " Arrow stone 5 6 7 8 --replace --alpha");
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_EQ(Kvs(dir, "list " + file).out, "ARROW\tSTONE\t5\t6\t7\t8\t1\nBOW\tWOOD\t0\t0\t1\t1\t0\n");
  // An unchanged size shows that the entry was replaced, not added beside the old one.
  EXPECT_EQ(ReadBytes(path).size(), before.size());
}

TEST(KvsTool, HelpSaysHowToUseIt) {
  ScratchFolder dir;
  auto run = Kvs(dir, "--help");
  EXPECT_EQ(run.exitCode, 0);
  // Only this part of the usage text is fixed; the rest of the help may change without breaking
  // the test.
  EXPECT_NE(run.out.find("nvx-kvs [--verbose] add FILE NAME TEXTURE X1 Y1 X2 Y2 [--alpha]"), std::string::npos);
}

}  // namespace
}  // namespace nvx::kvs
