// Appends gathered into one write and contents added in batches: the file
// ends up as written through, nothing is reachable before its bytes are in
// the file, and a write that fails leaves the archive as the file has it.
#include "formats/wad/ContentBatch.h"
#include "testing/FailingFileSystem.h"
#include "formats/wad/tests/WadTestSupport.h"

namespace nvx::wad::testing {
namespace {

// Checks gathered appends and batches against plain writing: one archive takes the contents the
// direct way, another with gatherAppends set or through a ContentBatch, and the two files must
// match byte for byte. The other tests wrap the memory file system to count writes or stop them:
// AllowWrites(0) lets none through, AllowWrites(-1) lifts the limit. Gathered bytes go out at
// SettleWrites or when the content is closed, those of a batch at Commit.
class WadGather : public MemoryArchiveTest {
 protected:
  // The pattern repeats after 23 bytes, so a piece put down at a wrong offset shows unless it is
  // off by a multiple of 23.
  static std::string Bytes(size_t count, char first) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + i % 23);
    return bytes;
  }
};

TEST_F(WadGather, AppendsReachTheFileAsWrittenThrough) {
  struct Case {
    const char* what;
    std::vector<size_t> pieces;
  } cases[] = {
      {"small pieces", {5, 6, 1000, 3, 32768}},
      {"past the gather limit", {600000, 600000, 600000}},
      {"one piece", {kGatherLimit + 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem::Reset();
    WadArchive* through = Create("through");
    WadArchive* gathered = Create("gathered");
    gathered->gatherAppends = true;
    for (WadArchive* archive : {through, gathered}) Add(archive, "before", "kept");
    std::vector<uint8_t> settled = File("gathered.wad");
    WadContent* one = CreateContent(through, "grown");
    WadContent* other = CreateContent(gathered, "grown");
    // Creating writes the record at once, so the state to compare with is the one after it.
    settled = File("gathered.wad");
    size_t total = 0;
    for (size_t piece : c.pieces) {
      std::string bytes = Bytes(piece, 'a');
      EXPECT_EQ(Put(one, bytes), piece);
      EXPECT_EQ(Put(other, bytes), piece);
      total += piece;
      // Size and position count gathered bytes even while the file still lacks them.
      EXPECT_EQ(ContentSize(other), total);
      EXPECT_EQ(ContentPosition(other), total);
    }
    // Held back below the limit: the file is as before the appends.
    if (total < kGatherLimit) {
      EXPECT_EQ(File("gathered.wad"), settled);
    }
    CloseContent(one);
    CloseContent(other);
    // Compared before the archives close: closing the content alone has to bring out the gathered
    // bytes and the record.
    EXPECT_EQ(File("gathered.wad"), File("through.wad"));
    EXPECT_TRUE(CheckArchive(fs, "gathered.wad").Consistent());
    Close(through);
    Close(gathered);
  }
  EXPECT_EQ(PrintRecorder::Text(), "");
}

TEST_F(WadGather, AppendsGoOutInOneWriteBeforeTheRecordsThatCoverThem) {
  IFileSystem* failing = FailingFileSystem::Wrap(fs);
  WadArchive* archive = Keep(CreateArchive(kernel, failing, "a"));
  archive->gatherAppends = true;
  WadContent* content = CreateContent(archive, "c");
  // This also starts the count again, leaving out the writes CreateContent made.
  FailingFileSystem::AllowWrites(-1);
  for (int i = 0; i < 20; ++i) Put(content, Bytes(1000, 'k'));
  EXPECT_EQ(FailingFileSystem::WritesSeen(), 0);
  EXPECT_TRUE(SettleWrites(archive));
  EXPECT_EQ(FailingFileSystem::WritesSeen(), 3);  // the bytes, the info block, the record
  // Data starts at 40 + 52 = 92 and 20 pieces of 1000 bytes follow, so DataEnd is 20092; the size
  // sits 36 bytes into the record at 40.
  EXPECT_EQ(U32("a.wad", 20), 92u + 20000);
  EXPECT_EQ(U32("a.wad", 40 + 36), 20000u);
  CloseContent(content);
}

TEST_F(WadGather, AFailedWriteLeavesTheContentAsTheFileHasIt) {
  IFileSystem* failing = FailingFileSystem::Wrap(fs);
  WadArchive* archive = Keep(CreateArchive(kernel, failing, "a"));
  archive->gatherAppends = true;
  WadContent* content = CreateContent(archive, "c");
  EXPECT_EQ(Put(content, "kept"), 4u);
  ASSERT_TRUE(SettleWrites(archive));
  // Put reports success because the bytes are just gathered. The failure comes out at
  // SettleWrites, after which size and position are back from 8 to 4 and DataEnd stands at 92 + 4
  // = 96.
  EXPECT_EQ(Put(content, "lost"), 4u);
  FailingFileSystem::AllowWrites(0);
  PrintRecorder::Clear();
  EXPECT_FALSE(SettleWrites(archive));
  EXPECT_EQ(PrintRecorder::Text(), "Could not write data to WAD-Archive 'a.wad' while operation: writing raw data!\n");
  EXPECT_EQ(ContentSize(content), 4u);
  EXPECT_EQ(ContentPosition(content), 4u);
  EXPECT_EQ(archive->info.dataEnd, 96u);
  FailingFileSystem::AllowWrites(-1);
  // Lands at position 4, where the lost bytes would have been.
  EXPECT_EQ(Put(content, "more"), 4u);
  CloseContent(content);
  EXPECT_EQ(ReadAll(archive, "c"), "keptmore");
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent());
}

TEST_F(WadGather, ABatchGivesTheBytesOfAddingOneByOne) {
  const std::string longName(40, 'n');
  const std::vector<std::pair<std::string, std::string>> contents = {
      {"first", "hello"}, {"empty", ""}, {longName, Bytes(300, 'l')}, {"big", Bytes(70000, 'b')}, {"tail", "t"}};
  WadArchive* single = Create("single");
  WadArchive* batched = Create("batched");
  for (WadArchive* archive : {single, batched}) Add(archive, "before", "kept");
  for (const auto& [name, bytes] : contents) {
    uint32_t written = 0;
    CloseContent(AddContent(single, name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()), &written));
  }
  std::vector<uint8_t> before = File("batched.wad");
  ContentBatch batch(batched);
  for (const auto& [name, bytes] : contents) {
    EXPECT_TRUE(batch.Add(name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()))) << name;
  }
  EXPECT_FALSE(batch.Add("BEFORE", "x", 1));                  // in the archive
  EXPECT_FALSE(batch.Add("Tail", "x", 1));                    // in the batch
  EXPECT_FALSE(batch.Add((longName + "x").c_str(), "x", 1));  // the same cut name
  EXPECT_EQ(batch.Count(), contents.size());
  EXPECT_EQ(File("batched.wad"), before);  // nothing before the commit
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(File("batched.wad"), File("single.wad"));
  EXPECT_EQ(ReadAll(batched, "big"), Bytes(70000, 'b'));
  // Index 0 is "before", so the fifth content of the batch has index 5.
  EXPECT_EQ(ContentName(batched, 5), std::string("tail"));
  // Frees 52 + 5 bytes in one piece, enough to hold the 16 of a range record.
  ASSERT_TRUE(RemoveContent(batched, "first"));
  EXPECT_FALSE(batch.Add("new", "x", 1));  // a free range takes new contents first
  EXPECT_TRUE(CheckArchive(fs, "batched.wad").Consistent());
  EXPECT_EQ(PrintRecorder::Text(), "");
}

TEST_F(WadGather, AFailedBatchAddsNothing) {
  IFileSystem* failing = FailingFileSystem::Wrap(fs);
  WadArchive* archive = Keep(CreateArchive(kernel, failing, "a"));
  Add(archive, "before", "kept");
  std::vector<uint8_t> before = File("a.wad");
  ContentBatch batch(archive);
  ASSERT_TRUE(batch.Add("one", "1", 1));
  ASSERT_TRUE(batch.Add("two", "22", 2));
  FailingFileSystem::AllowWrites(0);
  EXPECT_FALSE(batch.Commit());
  FailingFileSystem::AllowWrites(-1);
  EXPECT_EQ(File("a.wad"), before);
  // The tables in memory must match the file again, or the next commit would place its records
  // behind bytes that are not there.
  EXPECT_EQ(archive->fat.Count(), 1);
  EXPECT_EQ(archive->info.fileCount, 1u);
  EXPECT_EQ(archive->info.dataEnd, 96u);
  EXPECT_EQ(batch.Count(), 0u);
  // The failed commit emptied the batch, so the same name is not refused as a duplicate.
  ASSERT_TRUE(batch.Add("one", "1", 1));
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(ReadAll(archive, "one"), "1");
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent());
}

}  // namespace
}  // namespace nvx::wad::testing
