/*
 * Checks the KVS writer and reader against exact bytes and exact printed lines. Some tests let the
 * writer make the archive; others build it by hand with Head and AppendEntry, so that versions,
 * counts and offsets the writer would not produce can be tried. Files go through a scratch folder,
 * while a fake file system stands in where a write has to fail. PrintRecorder keeps its text
 * between calls, so a test clears it before the call whose lines it compares.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "formats/kvs/KvsReader.h"
#include "formats/kvs/KvsWriter.h"
#include "formats/kvs/SpriteList.h"
#include "testing/ContentFixtures.h"

namespace nvx::kvs {
namespace {

using test::FileSystem;
using test::Le32;
using test::PrintRecorder;
using test::Put32;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// Takes the three numbers unchecked, so a test can ask for a head that contradicts the entries
// behind it.
std::vector<uint8_t> Head(uint32_t version, uint32_t count, uint32_t first) {
  std::vector<uint8_t> b = {'K', 'V', 'S', 'P', 'R', 'I', 'T', 'E'};
  Put32(b, version);
  Put32(b, count);
  Put32(b, first);
  return b;
}

// Adds 78 bytes: the next offset and a zeroed record with the name at its start. The caller works
// out the offsets, and the name must be shorter than its 32-byte slot to stay terminated.
void AppendEntry(std::vector<uint8_t>& b, uint32_t next, const std::string& name) {
  Put32(b, next);
  std::vector<uint8_t> record(74, 0);
  std::copy(name.begin(), name.end(), record.begin());
  b.insert(b.end(), record.begin(), record.end());
}

TEST(KvsWriter, CreateWritesTheTwentyByteEmptyArchiveThatOpens) {
  ScratchFolder dir;
  const std::string path = dir.File("new.kvs");
  PrintRecorder::Clear();
  ASSERT_TRUE(CreateKvs(FileSystem(), PrintRecorder::Record, path.c_str()));
  EXPECT_EQ(ReadBytes(path),
            (std::vector<uint8_t>{'K', 'V', 'S', 'P', 'R', 'I', 'T', 'E', 1, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0}));
  // Starts with one sprite in it, so the empty result below proves that ReadKvs clears what the
  // caller passed.
  std::vector<SpriteEntry> sprites(1);
  ASSERT_TRUE(ReadKvs(FileSystem(), PrintRecorder::Record, path.c_str(), sprites));
  EXPECT_TRUE(sprites.empty());
  EXPECT_EQ(PrintRecorder::Text(),
            "KVS Creator: Create KVS Archive " + path + "!\n" + "KVS Creator: Opening KVS Archive " + path + "...\n" +
                "KVS Creator: File contains 0 sprites\n" + "KVS Creator: Successfully opened!\n");
}

TEST(KvsWriter, TwoSpritesGiveOneHundredSeventySixBytesSortedByName) {
  ScratchFolder dir;
  SpriteList list;
  SpriteEntry zed;
  zed.SetName("ZED");
  zed.SetTexture("T2");
  zed.SetRect(1, 2, 3, 4);
  zed.SetAlphaBlending(true);
  SpriteEntry alpha;
  alpha.SetName("alpha");
  // Added in the wrong order on purpose: the list puts \"alpha\" before \"ZED\", though a plain
  // byte comparison would put 'Z' first.
  list.Add(zed);
  list.Add(alpha);
  const std::string path = dir.File("two.kvs");
  PrintRecorder::Clear();
  ASSERT_TRUE(SaveKvs(FileSystem(), PrintRecorder::Record, path.c_str(), list.Entries()));
  EXPECT_EQ(PrintRecorder::Text(),
            "KVS Creator: Saving data to KVS Archive " + path + "...\nKVS Creator: Successfully saved!\n");
  const std::vector<uint8_t> b = ReadBytes(path);
  // The head takes 20 bytes and each entry 78, so 20 + 2 * 78 = 176.
  ASSERT_EQ(b.size(), 176u);
  EXPECT_EQ(Le32(b, 12), 2u);
  EXPECT_EQ(Le32(b, 16), 20u);
  // The first entry lies at 20 and its record at 24. The second lies at 98 with its record at 102,
  // so its texture is at 102 + 32 = 134 and its numbers start at 102 + 64 = 166.
  EXPECT_EQ(Le32(b, 20), 98u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[24])), "alpha");
  EXPECT_EQ(Le32(b, 98), 176u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[102])), "ZED");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[134])), "T2");
  // X1 X2 Y1 Y2 alpha of the second record.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 166, b.end()), (std::vector<uint8_t>{1, 0, 3, 0, 2, 0, 4, 0, 1, 0}));
}

TEST(KvsReader, LoadAndSaveKeepEveryRecordByte) {
  ScratchFolder dir;
  std::vector<uint8_t> file = Head(1, 1, 20);
  AppendEntry(file, 98, "ONE");
  // The record starts at 24, \"ONE\" fills 24 to 26 and 27 stays zero to end the name. From 28 on
  // no byte is zero, so the texture slot has no terminator at all and must still come back
  // unchanged.
  for (size_t i = 28; i < 98; ++i) file[i] = uint8_t(i);  // bytes behind the name's terminator
  WriteBytes(dir.File("in.kvs"), file);
  std::vector<SpriteEntry> sprites;
  ASSERT_TRUE(ReadKvs(FileSystem(), nullptr, dir.File("in.kvs").c_str(), sprites));
  ASSERT_EQ(sprites.size(), 1u);
  ASSERT_TRUE(SaveKvs(FileSystem(), nullptr, dir.File("out.kvs").c_str(), sprites));
  // Whole files can be compared because the input already has the layout the writer produces:
  // version 1, first entry at 20, next offset 98.
  EXPECT_EQ(ReadBytes(dir.File("out.kvs")), file);
}

TEST(KvsReader, FollowsTheChainNotTheFileOrder) {
  ScratchFolder dir;
  // The chain starts at 98, goes back to 20 and ends there because the count of 2 is used up. The
  // offset stored at 20 points to itself and is not followed.
  std::vector<uint8_t> file = Head(2, 2, 98);  // version 2 is read anyway
  AppendEntry(file, 20, "SECOND");             // at 20
  AppendEntry(file, 20, "FIRST");              // at 98, points back to 20
  WriteBytes(dir.File("c.kvs"), file);
  std::vector<SpriteEntry> sprites;
  PrintRecorder::Clear();
  ASSERT_TRUE(ReadKvs(FileSystem(), PrintRecorder::Record, dir.File("c.kvs").c_str(), sprites));
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].Name(), "FIRST");
  EXPECT_EQ(sprites[1].Name(), "SECOND");
  EXPECT_NE(PrintRecorder::Text().find("KVS Creator: File-version is higher then 1.0, but trying to read...\n"
                                       "KVS Creator: File contains 2 sprites\n"),
            std::string::npos);
}

// Files that must not open, each with the line that says why.
TEST(KvsReader, RefusesBrokenFilesWithTheirLine) {
  // The first entry reads well and the jump to 1000 fails, so a sprite already collected has to be
  // dropped again.
  std::vector<uint8_t> outside = Head(1, 2, 20);
  AppendEntry(outside, 1000, "A");
  std::vector<uint8_t> truncated = Head(1, 1, 20);
  AppendEntry(truncated, 98, "A");
  // Of the entry at 20 the next offset is whole, but the record would run to 98 and the bytes end
  // at 60.
  truncated.resize(60);
  std::vector<uint8_t> notKvs = Head(1, 0, 18);
  notKvs[0] = 'X';
  std::vector<uint8_t> shortHead = Head(1, 0, 18);
  // The magic is whole, but 6 of the 12 bytes behind it are left.
  shortHead.resize(14);
  // One more than INT_MAX, so SeekTo refuses it before it could turn into a negative int.
  std::vector<uint8_t> negativeOffset = Head(1, 1, 0x80000000u);
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* line;
  } cases[] = {
      {"chain outside", outside, "KVS Creator: Could not jump to sprite-offset into file!\n"},
      {"truncated entry", truncated, "KVS Creator: Could not jump to sprite-offset into file!\n"},
      {"offset past 2 GiB", negativeOffset, "KVS Creator: Could not jump to sprite-offset into file!\n"},
      {"magic", notKvs, "KVS Creator: The file is no KVS Archive!\n"},
      {"short head", shortHead, "KVS Creator: The file is no KVS Archive!\n"},
      {"too many", Head(1, 65536, 20), "KVS Creator: The file holds more than 65535 sprites, can't open it!\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    WriteBytes(dir.File("bad.kvs"), c.bytes);
    std::vector<SpriteEntry> sprites;
    PrintRecorder::Clear();
    EXPECT_FALSE(ReadKvs(FileSystem(), PrintRecorder::Record, dir.File("bad.kvs").c_str(), sprites)) << c.label;
    EXPECT_TRUE(sprites.empty()) << c.label;
    const std::string& printed = PrintRecorder::Text();
    // Checked first because the subtraction in substr below would wrap around if less was printed
    // than expected. The reason must be the last thing printed.
    ASSERT_GE(printed.size(), std::strlen(c.line)) << c.label;
    EXPECT_EQ(printed.substr(printed.size() - std::strlen(c.line)), c.line) << c.label;
    EXPECT_EQ(printed.find("Successfully"), std::string::npos) << c.label;
    // Filled again so that the check below shows ParseKvs clearing its output on failure as well.
    sprites.resize(1);
    EXPECT_FALSE(ParseKvs(c.bytes.data(), c.bytes.size(), sprites)) << c.label;
    EXPECT_TRUE(sprites.empty()) << c.label;
  }
}

TEST(KvsReader, MissingFileSaysSo) {
  ScratchFolder dir;
  std::vector<SpriteEntry> sprites;
  PrintRecorder::Clear();
  std::string path = dir.File("none.kvs");
  EXPECT_FALSE(ReadKvs(FileSystem(), PrintRecorder::Record, path.c_str(), sprites));
  // The opening line is printed before the open is tried, so it appears even for a file that is
  // not there.
  EXPECT_EQ(PrintRecorder::Text(),
            "KVS Creator: Opening KVS Archive " + path + "...\nKVS Creator: Could not open the file!\n");
}

// The handle only has to differ from null to get past the open check; the fakes do not look at it.
FileHandle* FakeOpen(const char*) { return reinterpret_cast<FileHandle*>(0x1); }
int FailingWrite(FileHandle*, const void*, int) { return 0; }
// Reports a good close, so the failure can come from the short write alone.
NvxFlag FakeClose(FileHandle*) { return 1; }

TEST(KvsWriter, ShortWriteIsReportedNotSuccess) {
  IFileSystem fs{};
  fs.OpenWrite = FakeOpen;
  fs.Write = FailingWrite;
  fs.Close = FakeClose;
  PrintRecorder::Clear();
  EXPECT_FALSE(SaveKvs(fs, PrintRecorder::Record, "x.kvs", {SpriteEntry()}));
  EXPECT_EQ(PrintRecorder::Text(),
            "KVS Creator: Saving data to KVS Archive x.kvs...\nKVS Creator: Could not write the file!\n");
  PrintRecorder::Clear();
  EXPECT_FALSE(CreateKvs(fs, PrintRecorder::Record, "x.kvs"));
  // CreateKvs prints its own line after a successful write, so here the failure stands alone,
  // unlike SaveKvs, which announces itself first.
  EXPECT_EQ(PrintRecorder::Text(), "KVS Creator: Could not write the file!\n");
}

}  // namespace
}  // namespace nvx::kvs

namespace nvx::kvs {
namespace {

// Damaged copies of a good archive: every one either opens whole or fails
// with no sprites, and none takes the reader out of bounds.
TEST(KvsReader, SurvivesDamagedFiles) {
  ScratchFolder dir;
  std::vector<SpriteEntry> sprites(3);
  for (size_t i = 0; i < sprites.size(); ++i) sprites[i].SetName(std::string(1, 'S').append(std::to_string(i)));
  const std::vector<uint8_t> good = EncodeKvs(sprites);
  // A fixed seed makes each run damage the same bytes, so a failing round can be repeated.
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after few steps, so they are dropped.
    return seed >> 8;
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> bad = good;
    // Positions 0 to 23 cover the 20-byte head and the next offset of the first entry.
    for (int k = 0; k < 3; ++k) bad[next() % 24] = uint8_t(next());  // head and first chain link
    // The good file has 20 + 3 * 78 = 254 bytes; the remainder by 255 gives lengths from 0 to 254,
    // so a round may also keep the full length.
    bad.resize(next() % (bad.size() + 1));
    WriteBytes(dir.File("d.kvs"), bad);
    std::vector<SpriteEntry> read;
    bool ok = ReadKvs(FileSystem(), nullptr, dir.File("d.kvs").c_str(), read);
    if (!ok) {
      EXPECT_TRUE(read.empty()) << round;
    }
    // Bytes read before give what the file gives.
    std::vector<SpriteEntry> parsed;
    // The two sources must agree on success as well as on the sprites, or a check in one of them
    // differs from the other.
    EXPECT_EQ(ParseKvs(bad.data(), bad.size(), parsed), ok) << round;
    ASSERT_EQ(parsed.size(), read.size()) << round;
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(parsed[i].Raw(), read[i].Raw()) << round << " " << i;
  }
}

TEST(KvsReader, BytesReadBeforeGiveTheSpritesOfTheFile) {
  std::vector<SpriteEntry> sprites(3);
  for (size_t i = 0; i < sprites.size(); ++i) {
    sprites[i].SetName("P" + std::to_string(i));
    sprites[i].SetRect(int(i), 2, 3, 4);
  }
  const std::vector<uint8_t> good = EncodeKvs(sprites);
  std::vector<SpriteEntry> parsed;
  ASSERT_TRUE(ParseKvs(good.data(), good.size(), parsed));
  ASSERT_EQ(parsed.size(), sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(parsed[i].Raw(), sprites[i].Raw()) << i;
  // One byte short of the last record is a broken chain.
  EXPECT_FALSE(ParseKvs(good.data(), good.size() - 1, parsed));
  // The vector still held three sprites from the good read, and the short one gets through two
  // entries before the third fails.
  EXPECT_TRUE(parsed.empty());
}

}  // namespace
}  // namespace nvx::kvs
