// The exact bytes the engine writes, and how it treats damaged files.
//
// Sections: paths; the bytes of new archives and contents (NewArchive... to LongNames...); removing, free
// regions and growing (Removing... to GrowingIntoARange...); renaming, open contents and lines; damaged and
// read-only files (DamageCase to MissingFile...); compaction (WadCompaction); read-only files (WadReadOnlyFile).
#include <cstring>
#include <functional>

#include "formats/wad/Compaction.h"
#include "formats/wad/WadDamage.h"
#include "formats/wad/tests/WadTestSupport.h"

namespace nvx::wad::testing {
namespace {

// Drives the archive functions on files in memory and compares raw fields with numbers worked out
// by hand. The head takes 40 bytes, with DataEnd at 20, FileCount at 28, FirstFat at 32 and
// FirstFree at 36. A FAT record takes 52: name at +4, size at +36, data offset at +40, open count
// at +44, next record at +48. A free range starts with a record of 16: free size at +4, start of
// the free bytes at +8, next range at +12. Damaged files are built or altered directly and then
// opened.
class WadLayout : public MemoryArchiveTest {};

struct PathCase {
  const char* given;
  const char* completed;
};

// What follows the last dot decides, in upper or lower case: "a.wad.bak" ends in "bak" and gets
// ".wad" added, and the dot in "dir.x/" does not count. A bare dot at the end is kept, which gives
// "archive..wad".
TEST(WadPath, AppendsWadUnlessTheLastExtensionIsWad) {
  const PathCase cases[] = {
      {"archive", "archive.wad"},         {"archive.WAD", "archive.WAD"},         {"archive.WaD", "archive.WaD"},
      {"archive.txt", "archive.txt.wad"}, {"dir.x/archive", "dir.x/archive.wad"}, {"a.wad.bak", "a.wad.bak.wad"},
      {"archive.", "archive..wad"},
  };
  for (const PathCase& c : cases) {
    char out[kPathCapacity];
    ASSERT_TRUE(CompleteArchivePath(c.given, out, sizeof out));
    EXPECT_STREQ(out, c.completed) << c.given;
  }
  char out[kPathCapacity];
  // With ".wad" this makes exactly kPathCapacity characters, which leaves no room for the
  // terminating zero.
  std::string tooLong(kPathCapacity - 4, 'a');
  EXPECT_FALSE(CompleteArchivePath(tooLong.c_str(), out, sizeof out));
}

TEST_F(WadLayout, NewArchiveIsExactlyTheFortyByteHead) {
  ASSERT_NE(Create("archive"), nullptr);
  const auto& bytes = File("archive.wad");
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(Text("archive.wad", 0, 12), "KVARCHIVFILE");
  // Seven fields follow the 12 bytes of the magic. DataEnd, the third, is 40 because the used part
  // ends with the head; 52 is the size of a FAT record; the three zeros mean no contents, no FAT
  // chain and no free chain.
  const uint32_t expected[] = {1, 20, 40, 52, 0, 0, 0};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(U32("archive.wad", 12 + 4 * i), expected[i]) << i;
}

TEST_F(WadLayout, CreateTruncatesAnExistingFile) {
  File("old.wad").assign(500, 'x');
  ASSERT_NE(Create("old.wad"), nullptr);
  EXPECT_EQ(File("old.wad").size(), 40u);
}

TEST_F(WadLayout, FirstContentHasItsRecordAtFortyAndDataAtNinetyTwo) {
  WadArchive* archive = Create("a");
  // The record goes to the old DataEnd, 40, and DataEnd moves behind it to 40 + 52 = 92, where the
  // data will start.
  WadContent* content = CreateContent(archive, "first");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(U32("a.wad", 20), 92u);  // DataEnd
  EXPECT_EQ(U32("a.wad", 28), 0u);   // FileCount and FirstFat: not linked while being written
  EXPECT_EQ(U32("a.wad", 32), 0u);
  // The whole field of 32 bytes is compared, so that leftovers behind a short name would show.
  std::string name(32, '\0');
  name.replace(0, 5, "first");
  EXPECT_EQ(Text("a.wad", 44, 32), name);
  EXPECT_EQ(U32("a.wad", 76), 0u);   // Size
  EXPECT_EQ(U32("a.wad", 80), 92u);  // DataOffset
  EXPECT_EQ(U32("a.wad", 84), 0u);   // OpenCount, raised in memory only
  EXPECT_EQ(U32("a.wad", 88), 0u);   // NextFat

  EXPECT_EQ(Put(content, "hello"), 5u);
  EXPECT_EQ(U32("a.wad", 20), 97u);
  // The content is the last thing in the file, so it grows in place: 92 + 5 = 97, then 97 + 6 =
  // 103.
  EXPECT_EQ(Put(content, " world"), 6u);
  EXPECT_EQ(U32("a.wad", 20), 103u);
  EXPECT_EQ(U32("a.wad", 76), 11u);
  EXPECT_EQ(Text("a.wad", 92, 11), "hello world");
  EXPECT_EQ(U32("a.wad", 28), 0u);
  // Closing writes the open count and links the record into the chain, which makes the content
  // reachable from the file.
  CloseContent(content);
  EXPECT_EQ(U32("a.wad", 84), 1u);
  EXPECT_EQ(U32("a.wad", 28), 1u);
  EXPECT_EQ(U32("a.wad", 32), 40u);

  // Its record starts at DataEnd, 103, so its data offset, 40 bytes into the record, is 103 + 52 =
  // 155.
  WadContent* second = CreateContent(archive, "second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(U32("a.wad", 103 + 40), 155u);  // its data right behind its record
  EXPECT_EQ(U32("a.wad", 20), 155u);
  EXPECT_EQ(U32("a.wad", 88), 0u);
  CloseContent(second);
  EXPECT_EQ(U32("a.wad", 88), 103u);  // linked from the first entry
  EXPECT_EQ(U32("a.wad", 28), 2u);
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent());
}

// AddContent must leave the file exactly as CreateContent, WriteContent and
// CloseContent do, at the end of the file and where free ranges are reused.
TEST_F(WadLayout, AddingGivesTheBytesOfCreatingAndWriting) {
  struct Step {
    enum { Add, Remove } kind;
    const char* name;
    std::string bytes;
  };
  // The steps keep a pointer into this string, so it has to outlive them.
  const std::string longName(40, 'n');
  // "FIRST" is refused by both ways, as names match without regard to case. Removing "big" frees
  // its record and data in one piece: 52 + 70000 bytes, less 16 for the range record, leaves
  // 70036. The 100 bytes of "reuse" fit in there, the 90000 of "moved" do not.
  const Step steps[] = {
      {Step::Add, "first", "hello world"},
      {Step::Add, "empty", ""},
      {Step::Add, longName.c_str(), std::string(300, 'l')},
      {Step::Add, "FIRST", "taken"},
      {Step::Add, "big", std::string(70000, 'b')},
      {Step::Add, "tail", "t"},
      {Step::Remove, "big", ""},
      {Step::Add, "reuse", std::string(100, 'r')},
      {Step::Add, "moved", std::string(90000, 'm')},
      {Step::Remove, "first", ""},
      {Step::Remove, "reuse", ""},
      {Step::Add, "again", "a"},
  };
  WadArchive* composed = Create("composed");
  WadArchive* added = Create("added");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    uint32_t count = static_cast<uint32_t>(step.bytes.size());
    if (step.kind == Step::Remove) {
      ASSERT_TRUE(RemoveContent(composed, step.name));
      ASSERT_TRUE(RemoveContent(added, step.name));
    } else {
      WadContent* expected = CreateContent(composed, step.name);
      if (expected) {
        EXPECT_EQ(Put(expected, step.bytes), count);
        CloseContent(expected);
      }
      // Starts at a value no step writes, so a count left unset would show, even for "empty".
      uint32_t written = 99;
      WadContent* content = AddContent(added, step.name, step.bytes.data(), count, &written);
      ASSERT_EQ(content != nullptr, expected != nullptr);
      if (content) {
        EXPECT_EQ(written, count);
        EXPECT_EQ(ContentPosition(content), count);
        EXPECT_EQ(ContentSize(content), count);
        CloseContent(content);
        std::string cut = std::string(step.name).substr(0, kMaxNameLength);
        EXPECT_EQ(ReadAll(added, cut.c_str()), step.bytes);
        // Reading raises the open count that closing writes to the record, so both archives have
        // to be read or the files would differ.
        ReadAll(composed, cut.c_str());
      }
    }
    ASSERT_EQ(File("added.wad"), File("composed.wad"));
  }
  EXPECT_TRUE(CheckArchive(fs, "added.wad").Consistent());
  EXPECT_EQ(PrintRecorder::Text(), "");
}

TEST_F(WadLayout, LongNamesAreCutToThirtyOneCharacters) {
  WadArchive* archive = Create("a");
  const char* forty = "0123456789012345678901234567890123456789";
  WadContent* content = CreateContent(archive, forty);
  ASSERT_NE(content, nullptr);
  CloseContent(content);
  EXPECT_STREQ(ContentName(archive, 0), "0123456789012345678901234567890");
  // The name field keeps a zero behind 31 characters. The same 40 characters are cut to the same
  // 31 and so count as taken, and the refused call leaves no second entry.
  EXPECT_EQ(CreateContent(archive, forty), nullptr);
  EXPECT_EQ(ContentName(archive, 1), nullptr);
}

TEST_F(WadLayout, RemovingTheLastContentLowersDataEnd) {
  WadArchive* archive = Create("a");
  Add(archive, "A", std::string(10, 'a'));  // record 40, data 92..102
  Add(archive, "B", std::string(20, 'b'));  // record 102, data 154..174
  ASSERT_EQ(U32("a.wad", 20), 174u);
  // B's data and record end the used part, so DataEnd drops by 20 + 52 from 174 to 102 and no
  // range has to be recorded.
  ASSERT_TRUE(RemoveContent(archive, "B"));
  EXPECT_EQ(U32("a.wad", 20), 102u);
  EXPECT_EQ(U32("a.wad", 28), 1u);
  EXPECT_EQ(U32("a.wad", 36), 0u);        // no free range
  EXPECT_EQ(U32("a.wad", 40 + 48), 0u);   // A is the chain's end again
  EXPECT_EQ(File("a.wad").size(), 174u);  // the file is not shortened
}

TEST_F(WadLayout, RemovingAContentBehindItsRecordReleasesOneRegion) {
  WadArchive* archive = Create("a");
  Add(archive, "A", std::string(10, 'a'));  // 40 / 92..102
  Add(archive, "B", std::string(30, 'b'));  // 102 / 154..184
  Add(archive, "C", std::string(10, 'c'));  // 184 / 236..246
  // B's record and data adjoin and form one region, 102..184. Its first 16 bytes become the range
  // record, so the free bytes are 118..184.
  ASSERT_TRUE(RemoveContent(archive, "B"));
  EXPECT_EQ(U32("a.wad", 36), 102u);  // FirstFree: the record sits in the region
  EXPECT_EQ(U32("a.wad", 102 + 0), 0u);
  EXPECT_EQ(U32("a.wad", 102 + 4), 66u);  // 52 + 30 - 16
  EXPECT_EQ(U32("a.wad", 102 + 8), 118u);
  EXPECT_EQ(U32("a.wad", 102 + 12), 0u);
  EXPECT_EQ(U32("a.wad", 40 + 48), 184u);  // A now links to C
  EXPECT_EQ(U32("a.wad", 28), 2u);
  EXPECT_EQ(ReadAll(archive, "C"), std::string(10, 'c'));
}

TEST_F(WadLayout, SmallRegionsAreNotRecordedAndStaleEmptyOffsetsMove) {
  WadArchive* archive = Create("a");
  // Both are created before either is written, so B's record takes offset 92, where A's data was
  // to start. A's first write therefore has to go to DataEnd, 144, and B's in turn to 154.
  WadContent* a = CreateContent(archive, "A");   // record 40, offset 92
  WadContent* b = CreateContent(archive, "B");   // record 92, offset 144
  EXPECT_EQ(Put(a, std::string(10, 'a')), 10u);  // moves to 144..154
  EXPECT_EQ(Put(b, std::string(5, 'b')), 5u);    // its offset 144 is A's now: 154..159
  CloseContent(a);
  CloseContent(b);
  EXPECT_EQ(U32("a.wad", 40 + 40), 144u);
  EXPECT_EQ(U32("a.wad", 92 + 40), 154u);
  EXPECT_EQ(U32("a.wad", 20), 159u);
  // A region needs 16 bytes to hold its own range record. A's 10 bytes of data are too few and
  // stay unused, while its record at 40..92 leaves 56..92, 36 bytes, free.
  ASSERT_TRUE(RemoveContent(archive, "A"));  // data of 10 bytes: dead; record: a range
  EXPECT_EQ(U32("a.wad", 36), 40u);
  EXPECT_EQ(U32("a.wad", 40 + 4), 36u);
  EXPECT_EQ(U32("a.wad", 40 + 8), 56u);
  EXPECT_EQ(U32("a.wad", 40 + 12), 0u);
  EXPECT_EQ(ReadAll(archive, "B"), "bbbbb");
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent()) << CheckArchive(fs, "a.wad").problem;
}

TEST_F(WadLayout, SeekStopsAtTheSize) {
  WadArchive* archive = Create("a");
  WadContent* content = CreateContent(archive, "c");
  Put(content, "abc");
  EXPECT_TRUE(SeekContent(content, 3));
  char byte = 0;
  EXPECT_EQ(ReadContent(content, &byte, 1), 0u);
  // The size itself is a valid position, where a read gives 0 bytes; one further is refused and
  // the position stays as it was.
  EXPECT_FALSE(SeekContent(content, 4));
  EXPECT_EQ(ContentPosition(content), 3u);
  EXPECT_TRUE(SeekContent(content, 1));
  EXPECT_EQ(ReadContent(content, &byte, 1), 1u);
  EXPECT_EQ(byte, 'b');
  CloseContent(content);
}

TEST_F(WadLayout, GrowingInTheMiddleMovesToTheFirstFittingRange) {
  WadArchive* archive = Create("a");
  Add(archive, "A", std::string(100, 'a'));  // 40 / 92..192
  Add(archive, "B", std::string(100, 'b'));  // 192 / 244..344
  Add(archive, "C", std::string(200, 'c'));  // 344 / 396..596
  // A ends at 192, right before B's region, and cannot grow in place. The region 192..344 offers
  // 344 - 208 = 136 bytes, enough for A's 100 old and 20 new ones.
  ASSERT_TRUE(RemoveContent(archive, "B"));  // range record 192: 208..344
  WadContent* a = OpenContent(archive, "A");
  ASSERT_TRUE(SeekContent(a, 100));
  EXPECT_EQ(Put(a, std::string(20, 'z')), 20u);
  CloseContent(a);
  EXPECT_EQ(U32("a.wad", 40 + 36), 120u);
  EXPECT_EQ(U32("a.wad", 40 + 40), 208u);
  EXPECT_EQ(ReadAll(archive, "A"), std::string(100, 'a') + std::string(20, 'z'));
  EXPECT_EQ(U32("a.wad", 36), 192u);
  EXPECT_EQ(U32("a.wad", 192 + 4), 16u);  // what is left behind A
  EXPECT_EQ(U32("a.wad", 192 + 8), 328u);
  // A's old place 92..192 becomes a range of its own: 16 bytes for the record, then 108..192, 84
  // bytes, free. It is chained behind the range at 192, although it lies before it in the file.
  EXPECT_EQ(U32("a.wad", 192 + 12), 92u);  // then A's old place
  EXPECT_EQ(U32("a.wad", 92 + 4), 84u);
  EXPECT_EQ(U32("a.wad", 92 + 8), 108u);
  EXPECT_EQ(U32("a.wad", 92 + 12), 0u);
  EXPECT_EQ(U32("a.wad", 20), 596u);
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent()) << CheckArchive(fs, "a.wad").problem;
}

TEST_F(WadLayout, GrowingIntoARangeOfExactlyTheGrowthRemovesIt) {
  WadArchive* archive = Create("a");
  WadContent* a = CreateContent(archive, "A");  // record 40, offset 92
  CloseContent(a);
  Add(archive, "B", std::string(10, 'b'));   // record 92 / 144..154
  ASSERT_TRUE(RemoveContent(archive, "A"));  // range record 40: 56..92
  ASSERT_EQ(U32("a.wad", 36), 40u);
  // The 36 free bytes cannot take a record of 52, so the record goes to DataEnd, 154, while the
  // data offset points into the range.
  WadContent* n = CreateContent(archive, "N");  // record 154, offset 56
  EXPECT_EQ(U32("a.wad", 154 + 40), 56u);
  EXPECT_EQ(Put(n, std::string(36, 'n')), 36u);
  CloseContent(n);
  // The write used the whole range 56..92, so it leaves the free chain and FirstFree is 0. DataEnd
  // is just the end of N's record, 154 + 52 = 206.
  EXPECT_EQ(U32("a.wad", 36), 0u);
  EXPECT_EQ(Text("a.wad", 56, 36), std::string(36, 'n'));
  EXPECT_EQ(U32("a.wad", 20), 206u);
  EXPECT_TRUE(CheckArchive(fs, "a.wad").Consistent()) << CheckArchive(fs, "a.wad").problem;
}

TEST_F(WadLayout, RenameRefusesANameAnotherContentHas) {
  WadArchive* archive = Create("a");
  Add(archive, "one", "1");
  Add(archive, "two", "2");
  EXPECT_FALSE(RenameContent(archive, "one", "TWO"));
  // A new spelling of the content's own name is no clash, so the search for a taken name has to
  // pass over the content itself.
  EXPECT_TRUE(RenameContent(archive, "one", "ONE"));
  // A name of 32 characters is refused here, whereas CreateContent cuts it to 31.
  EXPECT_FALSE(RenameContent(archive, "ONE", std::string(32, 'x').c_str()));
  EXPECT_FALSE(RenameContent(archive, "missing", "three"));
  EXPECT_TRUE(RenameContent(archive, "one", "three"));
  EXPECT_EQ(ReadAll(archive, "THREE"), "1");
  EXPECT_EQ(OpenContent(archive, "one"), nullptr);
  std::string name(32, '\0');
  name.replace(0, 5, "three");
  EXPECT_EQ(Text("a.wad", 44, 32), name);
}

TEST_F(WadLayout, AnOpenContentIsNotRemoved) {
  WadArchive* archive = Create("a");
  Add(archive, "x", "data");
  WadContent* content = OpenContent(archive, "x");
  // What counts is whether the content is open now. The open count in the record cannot tell, as
  // it stays raised after closing, and yet the removal below succeeds.
  EXPECT_FALSE(RemoveContent(archive, "x"));
  CloseContent(content);
  EXPECT_TRUE(RemoveContent(archive, "x"));
}

TEST_F(WadLayout, ReadLineFollowsTheFileSystem) {
  WadArchive* archive = Create("a");
  Add(archive, "t", "one\r\ntwo\n");
  WadContent* content = OpenContent(archive, "t");
  EXPECT_STREQ(ReadContentLine(content), "one");
  // The position moves past the line end, 3 + 2 bytes here, though the line comes back without it.
  EXPECT_EQ(ContentPosition(content), 5u);
  EXPECT_STREQ(ReadContentLine(content), "two");
  EXPECT_EQ(ContentPosition(content), 9u);
  CloseContent(content);
}

// Damaged files: each case gives the messages printed and what opens.
struct DamageCase {
  const char* what;
  std::vector<uint8_t> (*bytes)();
  bool opens;
  const char* message;
  // How many contents were read before the chain broke off.
  int entries;
  const char* damage;  // What an opened archive says is wrong with it.
};

// Takes the values as given, even impossible ones; the other fields are those of a new archive.
std::vector<uint8_t> Head(uint32_t dataEnd, uint32_t count, uint32_t firstFat, uint32_t firstFree) {
  std::vector<uint8_t> bytes(40);
  std::memcpy(bytes.data(), kMagic, 12);
  StoreU32(&bytes[12], 1);
  StoreU32(&bytes[16], 20);
  StoreU32(&bytes[20], dataEnd);
  StoreU32(&bytes[24], 52);
  StoreU32(&bytes[28], count);
  StoreU32(&bytes[32], firstFat);
  StoreU32(&bytes[36], firstFree);
  return bytes;
}

// Adds an empty content whose data offset is the end of its record. Records go in order behind the
// head, so the first lands at 40 and the second at 92; callers pass "next" to match, or to break
// the chain. The new bytes are zero, so the name stays terminated after 31 characters.
void AddEntry(std::vector<uint8_t>& bytes, const char* name, uint32_t next) {
  size_t at = bytes.size();
  bytes.resize(at + 52);
  std::strncpy(reinterpret_cast<char*>(&bytes[at + 4]), name, 31);
  StoreU32(&bytes[at + 40], static_cast<uint32_t>(at + 52));
  StoreU32(&bytes[at + 48], next);
}

// An archive opens as long as its head can be used, and a chain that breaks off keeps what was
// read before. In case 6 the first FAT offset, 0x90000000, is above the largest int, which is what
// the file system seeks with, so nothing can be read and the open fails.
const DamageCase kDamage[] = {
    {"1 not a WAD", [] { return std::vector<uint8_t>(40, 'x'); }, false, "The file 'd.wad' is no WAD-Archive!\n", 0,
     ""},
    {"2 short header", [] { return std::vector<uint8_t>(kMagic, kMagic + 12); }, false,
     "Could not read data from WAD-Archive 'd.wad' while operation: reading header!\n", 0, ""},
    {"3 FAT chain in a circle",
     [] {
       // DataEnd is 40 + 2 * 52 = 144; "b" at 92 links back to "a" at 40.
       auto bytes = Head(144, 2, 40, 0);
       AddEntry(bytes, "a", 92);
       AddEntry(bytes, "b", 40);
       return bytes;
     },
     true, "Could not read data from WAD-Archive 'd.wad' while operation: reading FAT entry!\n", 2,
     "the FAT chain runs in a circle at 40"},
    {"4 FAT offset beyond the file",
     [] {
       auto bytes = Head(92, 2, 40, 0);
       AddEntry(bytes, "a", 100000);
       return bytes;
     },
     true, "Could not read data from WAD-Archive 'd.wad' while operation: reading FAT entry!\n", 1,
     "the FAT entry at 100000 reaches beyond the end of the file (92 bytes)"},
    {"5 free chain in a circle",
     [] {
       auto bytes = Head(72, 0, 0, 40);
       bytes.resize(72);
       // The range record at 40 names itself as the next one.
       StoreU32(&bytes[44], 8), StoreU32(&bytes[48], 56), StoreU32(&bytes[52], 40);
       return bytes;
     },
     true, "Could not read data from WAD-Archive 'd.wad' while operation: reading free-space-entry!\n", 0,
     "the free chain runs in a circle at 40"},
    {"6 chain offset out of reach", [] { return Head(40, 1, 0x90000000u, 0); }, false,
     "The file 'd.wad' is no complete WAD-Archive!\nIt may have been truncated!\n", 0, ""},
};

TEST_F(WadLayout, DamagedFilesStopWithTheReadMessage) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.what);
    File("d.wad") = c.bytes();
    std::vector<uint8_t> before = File("d.wad");
    PrintRecorder::Clear();
    WadArchive* archive = Open("d.wad");
    EXPECT_EQ(archive != nullptr, c.opens);
    EXPECT_EQ(PrintRecorder::Text(), c.message);
    if (archive) {
      EXPECT_EQ(archive->fat.Count(), c.entries);
      EXPECT_EQ(DescribeDamage(*archive), c.damage);
      Close(archive);
    }
    // The open was for writing, yet opening and closing must not alter a damaged file.
    EXPECT_EQ(File("d.wad"), before);
  }
}

TEST_F(WadLayout, AChainCutOffAtOpenIsMendedByTheNextContent) {
  auto bytes = Head(144, 2, 40, 0);
  AddEntry(bytes, "a", 92);
  AddEntry(bytes, "b", 40);
  File("d.wad") = bytes;
  WadArchive* archive = Open("d.wad");
  ASSERT_NE(archive, nullptr);
  // The new record goes to DataEnd, 144, and is linked from "b", the last entry read. That
  // overwrites the link from "b" back to 40 and so ends the circle. Removing "a" then makes "b" at
  // 92 the first entry.
  Add(archive, "c", "ccc");
  ASSERT_TRUE(RemoveContent(archive, "a"));
  Close(archive);
  PrintRecorder::Clear();
  archive = Open("d.wad");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(PrintRecorder::Text(), "");
  EXPECT_STREQ(ContentName(archive, 0), "b");
  EXPECT_STREQ(ContentName(archive, 1), "c");
  EXPECT_EQ(ContentName(archive, 2), nullptr);
  CheckReport report = CheckArchive(fs, "d.wad");
  EXPECT_TRUE(report.Consistent()) << report.problem;
}

TEST_F(WadLayout, FilesCutShortAreDescribed) {
  WadArchive* archive = Create("cut");
  Add(archive, "a", std::string(100, 'a'));
  Add(archive, "b", std::string(100, 'b'));  // record at 192, bytes 244..344
  Close(archive);
  std::vector<uint8_t> whole = File("cut.wad");
  // At 300 the file holds 300 - 244 = 56 bytes of "b". At 244 its record is whole but no data
  // follows. At 200 just 8 of the record's 52 bytes are left, so the entry itself cannot be read.
  struct {
    size_t size;
    const char* damage;
  } cuts[] = {
      {344, ""},
      {300, "the content 'b' is cut short: the file holds 56 of its 100 bytes"},
      {244, "the content 'b' is cut short: the file holds 0 of its 100 bytes"},
      {200, "the FAT entry at 192 reaches beyond the end of the file (200 bytes)"},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.size);
    File("cut.wad").assign(whole.begin(), whole.begin() + static_cast<long>(cut.size));
    archive = Open("cut");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(DescribeDamage(*archive), cut.damage);
    Close(archive);
  }
  // Nothing but DataEnd says that the file once went further.
  File("cut.wad") = whole;
  StoreU32(File("cut.wad").data() + 20, 400);
  archive = Open("cut");
  EXPECT_EQ(DescribeDamage(*archive), "the used part ends at 400, beyond the end of the file (344 bytes)");
  EXPECT_EQ(CheckArchive(fs, "cut.wad").problem, "the used part ends at 400, beyond the end of the file (344 bytes)");
}

TEST_F(WadLayout, AReadOnlyArchiveIsNeverWritten) {
  WadArchive* archive = Create("ro");
  Add(archive, "a", "bytes");
  Close(archive);
  std::vector<uint8_t> before = File("ro.wad");
  archive = Keep(OpenArchive(kernel, fs, "ro", true));
  ASSERT_NE(archive, nullptr);
  // On a writable archive closing the content would write a raised open count. Here the count
  // stays at the 1 that adding the content left.
  EXPECT_EQ(ReadAll(archive, "a"), "bytes");
  EXPECT_EQ(ReadAll(archive, "a"), "bytes");
  EXPECT_EQ(archive->fat.Find("a")->openCount, 1u);  // as the file has it
  WadContent* content = OpenContent(archive, "a");
  Close(archive);  // with the content still open
  EXPECT_NE(content, nullptr);
  EXPECT_EQ(File("ro.wad"), before);
  EXPECT_EQ(PrintRecorder::Text(), "");
}

TEST_F(WadLayout, MissingFileIsReported) {
  EXPECT_EQ(Open("nothing"), nullptr);
  EXPECT_EQ(PrintRecorder::Text(), "The WAD-Archive 'nothing.wad' could not be opened!\n");
}

}  // namespace
}  // namespace nvx::wad::testing

namespace nvx::wad::testing {
namespace {

class WadCompaction : public MemoryArchiveTest {
 protected:
  // Stands in for cutting a real file: it resizes the memory file and counts the calls, so a test
  // can tell that none was made. It captures the fixture and must not outlive it.
  FileCutter Cutter() {
    return [this](const char* path, uint64_t size) {
      File(path).resize(size);
      ++cuts;
      return true;
    };
  }
  int cuts = 0;
};

// A small content in front of a big one leaves a gap the big one does not
// fit in: it goes up to the end and comes down again; another is removed
// behind it, a third reuses a range, and the file has a tail past DataEnd.
TEST_F(WadCompaction, ClosesUpEveryGapAndCutsTheFile) {
  WadArchive* archive = Create("c");
  const std::string big(70000, 'b');
  Add(archive, "a", std::string(20, 'a'));
  Add(archive, "big", big);
  Add(archive, "c", std::string(3000, 'c'));
  Add(archive, "d", std::string(200, 'd'));
  ASSERT_TRUE(RemoveContent(archive, "a"));
  ASSERT_TRUE(RemoveContent(archive, "c"));
  Add(archive, "e", "eeeee");
  Close(archive);
  File("c.wad").resize(File("c.wad").size() + 1000, 'x');
  archive = Open("c");
  ASSERT_NE(archive, nullptr);
  // Removing "c" alone freed 3052 bytes and "a" another 72; "e" takes back at most 57 of them.
  EXPECT_GT(ReclaimableBytes(*archive), 3000u);

  CompactReport report = CompactArchive(archive, Cutter());
  EXPECT_EQ(report.outcome, CompactReport::Outcome::Compacted);
  // Head, three records and the data without a gap: 40 + 156 + 70000 + 200 + 5 = 70401.
  uint64_t compact = kHeadSize + 3 * kFatEntrySize + big.size() + 200 + 5;
  EXPECT_EQ(report.fileSizeAfter, compact);
  EXPECT_EQ(File("c.wad").size(), compact);
  EXPECT_EQ(U32("c.wad", 20), compact);  // DataEnd
  EXPECT_EQ(U32("c.wad", 36), 0u);       // no free range left
  EXPECT_EQ(ReclaimableBytes(*archive), 0u);
  Close(archive);

  archive = Open("c");
  ASSERT_NE(archive, nullptr);
  EXPECT_STREQ(ContentName(archive, 0), "big");
  EXPECT_STREQ(ContentName(archive, 1), "d");
  EXPECT_STREQ(ContentName(archive, 2), "e");
  EXPECT_EQ(ReadAll(archive, "big"), big);
  EXPECT_EQ(ReadAll(archive, "d"), std::string(200, 'd'));
  EXPECT_EQ(ReadAll(archive, "e"), "eeeee");
  CheckReport check = CheckArchive(fs, "c.wad");
  EXPECT_TRUE(check.Consistent()) << check.problem;
  EXPECT_EQ(check.freeRanges, 0u);
  EXPECT_EQ(PrintRecorder::Text(), "");

  // Compact already: nothing is written, nothing cut.
  std::vector<uint8_t> before = File("c.wad");
  // The first compaction has already cut once. The bytes to compare with were taken after the
  // reads above, as those write open counts.
  cuts = 0;
  EXPECT_EQ(CompactArchive(archive, Cutter()).outcome, CompactReport::Outcome::NothingToGain);
  EXPECT_EQ(File("c.wad"), before);
  EXPECT_EQ(cuts, 0);
  // The archive goes on growing as any other.
  Add(archive, "f", "ffff");
  EXPECT_EQ(ReadAll(archive, "f"), "ffff");
  EXPECT_TRUE(CheckArchive(fs, "c.wad").Consistent());
}

TEST_F(WadCompaction, IsRefusedWithAReason) {
  WadArchive* archive = Create("r");
  Add(archive, "a", std::string(100, 'a'));
  Add(archive, "b", "b");
  // Leaves a gap in front of "b", so the refusals below are not for want of something to gain.
  ASSERT_TRUE(RemoveContent(archive, "a"));
  WadContent* open = OpenContent(archive, "b");
  PrintRecorder::Clear();
  EXPECT_EQ(CompactArchive(archive, Cutter()).outcome, CompactReport::Outcome::Refused);
  EXPECT_EQ(PrintRecorder::Text(), "The WAD-Archive 'r.wad' is not compacted while contents are open!\n");
  CloseContent(open);
  Close(archive);
  std::vector<uint8_t> before = File("r.wad");
  archive = Keep(OpenArchive(kernel, fs, "r", true));
  PrintRecorder::Clear();
  EXPECT_EQ(CompactArchive(archive, Cutter()).outcome, CompactReport::Outcome::Refused);
  EXPECT_EQ(PrintRecorder::Text(), "The WAD-Archive 'r.wad' is not changed: it was opened for reading!\n");
  EXPECT_EQ(File("r.wad"), before);
  EXPECT_EQ(cuts, 0);
}

}  // namespace
}  // namespace nvx::wad::testing

namespace nvx::wad::testing {
namespace {

class WadReadOnlyFile : public MemoryArchiveTest {};

// Takes the OpenReadWrite slot and fails as it would for a file that may not be written.
FileHandle* NoWriting(const char*) { return nullptr; }

// A file that cannot be opened for writing (a read-only installation) is
// read without a line; every change is refused with one naming the reason.
TEST_F(WadReadOnlyFile, OpensForReadingWithoutALineAndRefusesChanges) {
  WadArchive* archive = Create("t");
  Add(archive, "a", "bytes");
  Close(archive);
  std::vector<uint8_t> before = File("t.wad");
  // A copy of the table, so the fixture's own stays able to write. The archive is given its
  // address and therefore has to be closed before this goes out of scope.
  IFileSystem readOnly = *fs;
  readOnly.OpenReadWrite = NoWriting;
  PrintRecorder::Clear();
  archive = Keep(OpenArchive(kernel, &readOnly, "t"));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(PrintRecorder::Text(), "");
  EXPECT_TRUE(archive->readOnly);
  EXPECT_EQ(ReadAll(archive, "a"), "bytes");
  // An archive opened with the read-only flag gives another reason, "it was opened for reading".
  const std::string refused = "The WAD-Archive 't.wad' is not changed: the file cannot be written!\n";
  struct {
    const char* what;
    std::function<bool()> change;
  } changes[] = {
      {"create", [&] { return CreateContent(archive, "b") != nullptr; }},
      {"add", [&] { return AddContent(archive, "b", "x", 1, nullptr) != nullptr; }},
      {"remove", [&] { return RemoveContent(archive, "a"); }},
      {"rename", [&] { return RenameContent(archive, "a", "z"); }},
      {"write",
       [&] {
         // Opening still works, as it changes nothing in the file; Put is what gets refused, and
         // closing must not print a second line.
         WadContent* content = OpenContent(archive, "a");
         bool wrote = Put(content, "more") != 0;
         CloseContent(content);
         return wrote;
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    PrintRecorder::Clear();
    EXPECT_FALSE(change.change());
    EXPECT_EQ(PrintRecorder::Text(), refused);
  }
  Close(archive);
  EXPECT_EQ(File("t.wad"), before);
}

}  // namespace
}  // namespace nvx::wad::testing
