/*
 * Checks reading, writing and seeking through file handles, using real files in a scratch folder.
 * Most tests prepare a file with WriteFile or the table's own calls, work on it through a handle,
 * and compare the results or the bytes left on disk. Handles are closed before ReadFile looks at
 * the file, so that buffered output has arrived.
 */
#include <cstring>
#include <string>

#include "nvx/core/tests/TestKernel.h"

namespace nvx::core::test {
namespace {

using CoreFileHandleTest = ScratchFolderFixture;

// A null handle gives 0 from the calls that return numbers and null from the two that return text.
TEST_F(CoreFileHandleTest, NullHandlesGiveFailureResults) {
  char buffer[4];
  EXPECT_EQ(fs->Close(nullptr), 0);
  EXPECT_EQ(fs->Tell(nullptr), 0);
  EXPECT_EQ(fs->Seek(nullptr, 0), 0);
  EXPECT_EQ(fs->SeekRelative(nullptr, 1), 0);
  EXPECT_EQ(fs->Read(nullptr, buffer, 4), 0);
  EXPECT_EQ(fs->Write(nullptr, buffer, 4), 0);
  EXPECT_EQ(fs->ReadLine(nullptr), nullptr);
  EXPECT_EQ(fs->WriteLine(nullptr, "x"), 0);
  EXPECT_EQ(fs->ReadString(nullptr), nullptr);
}

TEST_F(CoreFileHandleTest, OpenModesAndTheirRights) {
  EXPECT_EQ(fs->OpenRead("missing"), nullptr);
  EXPECT_EQ(fs->OpenReadWrite("missing"), nullptr);
  EXPECT_EQ(fs->OpenWrite("no-folder/x"), nullptr);
  EXPECT_EQ(fs->OpenRead(nullptr), nullptr);

  FileHandle* out = fs->OpenWrite("data");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(fs->Write(out, "abcdef", 6), 6);
  char buffer[8] = {};
  EXPECT_EQ(fs->Read(out, buffer, 3), 0);  // Write only.
  EXPECT_EQ(fs->Tell(out), 6);
  EXPECT_EQ(fs->Close(out), 1);

  FileHandle* in = fs->OpenRead("data");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(fs->Write(in, "zz", 2), 0);  // Read only.
  EXPECT_EQ(fs->Seek(in, 2), 1);
  EXPECT_EQ(fs->Read(in, buffer, 3), 3);
  EXPECT_STREQ(buffer, "cde");
  // The read of three bytes from 2 ended at 5, so four back is 1.
  EXPECT_EQ(fs->SeekRelative(in, -4), 1);
  EXPECT_EQ(fs->Tell(in), 1);
  // A position before the start is refused.
  EXPECT_EQ(fs->Seek(in, -1), 0);
  EXPECT_EQ(fs->Read(in, buffer, 0), 0);
  EXPECT_EQ(fs->Read(in, buffer, -5), 0);
  EXPECT_EQ(fs->Close(in), 1);

  FileHandle* both = fs->OpenReadWrite("data");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(fs->Read(both, buffer, 2), 2);
  // The first read ended at 2, so XY replaces cd and the next read continues at ef.
  EXPECT_EQ(fs->Write(both, "XY", 2), 2);  // Switching direction needs no seek.
  EXPECT_EQ(fs->Read(both, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(fs->Close(both), 1);
  EXPECT_EQ(ReadFile("data"), "abXYef");
}

TEST_F(CoreFileHandleTest, OpenWriteTruncates) {
  WriteFile("t", "long old content");
  FileHandle* out = fs->OpenWrite("t");
  ASSERT_NE(out, nullptr);
  fs->Write(out, "new", 3);
  fs->Close(out);
  EXPECT_EQ(ReadFile("t"), "new");
}

TEST_F(CoreFileHandleTest, ReadLineStripsLineEndsAndLeadingControlCodes) {
  // Leading tabs and the codes 0x01 and 0x1e are dropped, while 0x1f is the first byte that stays.
  // The lone CR LF and the lone LF after "kept" each give an empty line, and the last line counts
  // although no line end follows it.
  WriteFile("lines",
            "first\r\nsecond\n\t\tindented\r\n\x01\x1e\x1f"
            "kept\n\r\n\nlast");
  FileHandle* in = fs->OpenRead("lines");
  ASSERT_NE(in, nullptr);
  const char* expected[] = {"first",
                            "second",
                            "indented",
                            "\x1f"
                            "kept",
                            "",
                            "",
                            "last"};
  for (const char* line : expected) {
    const char* read = fs->ReadLine(in);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read, line);
  }
  // Null marks the end of the file, which keeps it apart from an empty line.
  EXPECT_EQ(fs->ReadLine(in), nullptr);
  fs->Close(in);
}

TEST_F(CoreFileHandleTest, ReadLineCutsLongLinesAt2047Bytes) {
  WriteFile("long", std::string(3000, 'L') + "\nnext\n");
  FileHandle* in = fs->OpenRead("long");
  ASSERT_NE(in, nullptr);
  // The rest of a cut line is not lost: of 3000 bytes the first call gives 2047 and the second the
  // remaining 953.
  EXPECT_EQ(std::strlen(fs->ReadLine(in)), 2047u);
  EXPECT_EQ(std::strlen(fs->ReadLine(in)), 953u);
  EXPECT_STREQ(fs->ReadLine(in), "next");
  fs->Close(in);
}

TEST_F(CoreFileHandleTest, ReadStringStopsAtZeroBytesAndTheEnd) {
  // The explicit length of 4 keeps the zero byte and the C behind it; a plain literal would end at
  // AB.
  WriteFile("strings", std::string("AB\0C", 4));
  FileHandle* in = fs->OpenRead("strings");
  ASSERT_NE(in, nullptr);
  EXPECT_STREQ(fs->ReadString(in), "AB");
  EXPECT_STREQ(fs->ReadString(in), "C");
  // At the end of the file ReadString gives an empty text, where ReadLine gives null.
  EXPECT_STREQ(fs->ReadString(in), "");
  fs->Close(in);

  WriteFile("huge", std::string(5000, 'S'));
  in = fs->OpenRead("huge");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::strlen(fs->ReadString(in)), 2047u);
  // Only the bytes handed out are consumed, so the next read would go on at 2047.
  EXPECT_EQ(fs->Tell(in), 2047);
  fs->Close(in);
}

TEST_F(CoreFileHandleTest, WriteLineEndsWithCrLf) {
  FileHandle* out = fs->OpenWrite("w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(fs->WriteLine(out, "one"), 1);
  EXPECT_EQ(fs->WriteLine(out, ""), 1);
  fs->Close(out);
  EXPECT_EQ(ReadFile("w"), "one\r\n\r\n");
  FileHandle* in = fs->OpenRead("w");
  EXPECT_EQ(fs->WriteLine(in, "refused"), 0);
  fs->Close(in);
}

TEST_F(CoreFileHandleTest, HandlesComeFromTheKernelsAlloc) {
  static int allocs = 0, frees = 0;
  IKernel* master = MasterTable();
  auto* realAlloc = master->Alloc;
  auto* realFree = master->Free;
  // Static, because the replacement functions must be lambdas without captures to convert to plain
  // function pointers.
  static void* (*alloc)(int) = realAlloc;
  static void (*release)(void*) = realFree;
  master->Alloc = [](int size) {
    ++allocs;
    return alloc(size);
  };
  master->Free = [](void* block) {
    ++frees;
    release(block);
  };
  // The replaced slots reach the table copies only with a refresh, and so does their restoration
  // below.
  RefreshRing();
  FileHandle* file = fs->OpenWrite("counted");
  FileHandle* missing = fs->OpenRead("missing");
  fs->Close(file);
  master->Alloc = realAlloc;
  master->Free = realFree;
  RefreshRing();
  EXPECT_EQ(missing, nullptr);
  // Two opens make two allocations. The failed one returns no handle to close, so its block must
  // already have been freed for the counts to match.
  EXPECT_EQ(allocs, 2);
  EXPECT_EQ(frees, 2);
}

}  // namespace
}  // namespace nvx::core::test
