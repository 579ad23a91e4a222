/*
 * Checks the file system's folder enumeration, lookups, folder and file operations, and its
 * behaviour under threads. The tests run with a scratch folder as the current directory, so
 * relative names resolve there. FindNextDir and FindNextFile take 0 to start again and 1 to
 * continue, and they share one enumeration with a cursor for each. Returned texts live in a buffer
 * of the calling thread, so a test copies a name it needs after the next call.
 */
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "nvx/core/tests/TestKernel.h"

namespace nvx::core::test {
namespace {

using CoreFileSystemTest = ScratchFolderFixture;

// Collects the names from a fresh start until null. Each is copied at once, because the next call
// may overwrite the buffer it points into.
std::vector<std::string> Drain(const char* (*next)(NvxFlag)) {
  std::vector<std::string> names;
  for (const char* name = next(0); name; name = next(1)) names.emplace_back(name);
  return names;
}

TEST_F(CoreFileSystemTest, TableHeadAndUnsupportedSlots) {
  EXPECT_EQ(fs, FileSystemTable());
  EXPECT_STREQ(fs->GetName(), "NVX Filesystem");
  EXPECT_STREQ(fs->GetVersion(), "1.0");
  EXPECT_EQ(fs->Unsupported1(), 0);
  EXPECT_EQ(fs->Unsupported2(), 0);
}

TEST_F(CoreFileSystemTest, TheOneDriveIsTheRoot) {
  EXPECT_STREQ(fs->GetDrive(0), "/");
  EXPECT_EQ(fs->GetDrive(1), nullptr);
  EXPECT_EQ(fs->GetDrive(-1), nullptr);
}

TEST_F(CoreFileSystemTest, EnumerationGivesDotsThenFoldersAndFilesApart) {
  ASSERT_EQ(fs->MakeDir("a"), 1);
  ASSERT_EQ(fs->MakeDir("b"), 1);
  WriteFile("x", "1");
  WriteFile("y", "22");
  std::vector<std::string> dirs = Drain(fs->FindNextDir);
  ASSERT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs[0], ".");
  EXPECT_EQ(dirs[1], "..");
  // The operating system gives entries in no fixed order, so the names after the dots are compared
  // as a set.
  EXPECT_EQ(std::set<std::string>(dirs.begin() + 2, dirs.end()), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(fs->FindNextDir(1), nullptr);  // Stays at the end.
  std::vector<std::string> files = Drain(fs->FindNextFile);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), (std::set<std::string>{"x", "y"}));
  EXPECT_EQ(files.size(), 2u);
}

// Folder and file calls are interleaved, so a single shared cursor would skip names. Each side
// must still deliver its complete sequence.
TEST_F(CoreFileSystemTest, AlternatingCursorsKeepTheirOwnPlace) {
  ASSERT_EQ(fs->MakeDir("a"), 1);
  WriteFile("x", "");
  WriteFile("y", "");
  std::vector<std::string> dirs, files;
  dirs.emplace_back(fs->FindNextDir(0));
  files.emplace_back(fs->FindNextFile(0));
  dirs.emplace_back(fs->FindNextDir(1));
  files.emplace_back(fs->FindNextFile(1));
  dirs.emplace_back(fs->FindNextDir(1));
  EXPECT_EQ(fs->FindNextFile(1), nullptr);
  EXPECT_EQ(fs->FindNextDir(1), nullptr);
  EXPECT_EQ(dirs, (std::vector<std::string>{".", "..", "a"}));
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), (std::set<std::string>{"x", "y"}));
  EXPECT_STREQ(fs->FindNextDir(0), ".");  // Restart from the first entry.
}

TEST_F(CoreFileSystemTest, ChangeDirRestartsTheEnumerationInTheNewFolder) {
  ASSERT_EQ(fs->MakeDir("inner"), 1);
  WriteFile("outer.txt", "");
  WriteFile("inner/deep.txt", "");
  // The folder "inner" is no file, so outer.txt is the only name and can be compared directly.
  EXPECT_STREQ(fs->FindNextFile(0), "outer.txt");
  ASSERT_EQ(fs->ChangeDir("inner"), 1);
  // ChangeDir took a relative name, but the current directory is reported as an absolute path.
  EXPECT_EQ(std::string(fs->GetCurrentDir()), folder + "/inner");
  EXPECT_STREQ(fs->FindNextFile(0), "deep.txt");
  EXPECT_EQ(fs->FindNextFile(1), nullptr);
  EXPECT_EQ(fs->ChangeDir("no-such-folder"), 0);
  EXPECT_EQ(fs->ChangeDir(nullptr), 0);
  // The two failed changes must leave the current directory where it was.
  EXPECT_EQ(std::string(fs->GetCurrentDir()), folder + "/inner");
  ASSERT_EQ(fs->ChangeDir(".."), 1);
  EXPECT_EQ(std::string(fs->GetCurrentDir()), folder);
}

TEST_F(CoreFileSystemTest, LookupsTellFoldersFromFiles) {
  ASSERT_EQ(fs->MakeDir("d"), 1);
  WriteFile("f", "12345");
  // A folder or a missing file has size 0. The fourth path uses backslashes and a parent step and
  // still reaches f, while the empty path is neither a folder nor a file.
  struct Case {
    const char* path;
    NvxFlag isDirectory, isFile;
    int size;
  } cases[] = {
      {"d", 1, 0, 0}, {"f", 0, 1, 5}, {"missing", 0, 0, 0}, {"d\\..\\f", 0, 1, 5}, {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fs->IsDirectory(c.path), c.isDirectory);
    EXPECT_EQ(fs->IsFile(c.path), c.isFile);
    EXPECT_EQ(fs->GetFileSize(c.path), c.size);
  }
  EXPECT_EQ(fs->IsFile(nullptr), 0);
  EXPECT_EQ(fs->GetFileSize(nullptr), 0);
}

TEST_F(CoreFileSystemTest, LookupsDoNotDisturbTheEnumeration) {
  WriteFile("a", "");
  WriteFile("b", "");
  const char* first = fs->FindNextFile(0);
  ASSERT_NE(first, nullptr);
  // Kept as a copy, since the second FindNextFile reuses the buffer behind first.
  std::string kept = first;
  fs->IsFile("a");
  fs->GetFileSize("b");
  const char* second = fs->FindNextFile(1);
  ASSERT_NE(second, nullptr);
  // With two files in the folder, a repeated name would mean that a lookup had moved the cursor
  // back.
  EXPECT_NE(kept, second);
}

TEST_F(CoreFileSystemTest, FolderAndFileOperations) {
  EXPECT_EQ(fs->MakeDir("m"), 1);
  EXPECT_EQ(fs->MakeDir("m"), 0);
  WriteFile("m/inside", "z");
  EXPECT_EQ(fs->RemoveDir("m"), 0);   // Not empty.
  EXPECT_EQ(fs->DeleteFile("m"), 0);  // A folder is no file.
  EXPECT_EQ(fs->DeleteFile("m/inside"), 1);
  EXPECT_EQ(fs->DeleteFile("m/inside"), 0);
  EXPECT_EQ(fs->RemoveDir("m"), 1);
  EXPECT_EQ(fs->IsDirectory("m"), 0);
}

TEST_F(CoreFileSystemTest, RenameMovesButNeverReplaces) {
  WriteFile("old", "keep me");
  WriteFile("taken", "precious");
  EXPECT_EQ(fs->Rename("old", "taken"), 0);
  // The refused rename must leave the target's content as it was, and the source must still be
  // there for the next rename.
  EXPECT_EQ(ReadFile("taken"), "precious");
  EXPECT_EQ(fs->Rename("old", "new"), 1);
  EXPECT_EQ(ReadFile("new"), "keep me");
  EXPECT_EQ(fs->IsFile("old"), 0);
  EXPECT_EQ(fs->Rename("old", "other"), 0);
}

TEST_F(CoreFileSystemTest, CreateFileLeavesAnEmptyFile) {
  WriteFile("c", "old content");
  EXPECT_EQ(fs->CreateFile("c"), 1);
  EXPECT_EQ(fs->IsFile("c"), 1);
  // An existing file is emptied, not refused: the old content is gone.
  EXPECT_EQ(fs->GetFileSize("c"), 0);
  EXPECT_EQ(fs->CreateFile("fresh"), 1);
  EXPECT_EQ(fs->IsFile("fresh"), 1);
  ASSERT_EQ(fs->MakeDir("d"), 1);
  // A folder of that name makes the call fail, and so does a missing parent folder.
  EXPECT_EQ(fs->CreateFile("d"), 0);
  EXPECT_EQ(fs->CreateFile("no-folder/x"), 0);
}

TEST_F(CoreFileSystemTest, ResultTextsAreKeptPerThread) {
  ASSERT_EQ(fs->MakeDir("only"), 1);
  // The pointer itself is kept, so that the check at the end reads the buffer again after the
  // other thread has written its own results.
  const char* mine = fs->GetCurrentDir();
  std::string before = mine;
  std::thread other([this] {
    // The first round passes 0 and restarts the enumeration; the other 99 continue it, and stay at
    // null once the names run out.
    for (int i = 0; i < 100; ++i) fs->FindNextDir(i != 0);
  });
  other.join();
  EXPECT_EQ(before, mine);
}

// All four threads move the same file cursor, so one thread may miss names or meet the end early.
// The test therefore asks only that each name returned is a whole one from this folder.
TEST_F(CoreFileSystemTest, ConcurrentEnumerationsStayWhole) {
  for (int i = 0; i < 20; ++i) WriteFile("file" + std::to_string(i), "");
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        // Every fifth round, from round 0 on, restarts the enumeration under the other threads.
        const char* name = fs->FindNextFile(round % 5 != 0);
        if (name && std::string(name).rfind("file", 0) != 0) ++bad;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace nvx::core::test

namespace nvx::core::test {
namespace {

TEST_F(CoreFileSystemTest, OverLongAndNullPathsFailCleanly) {
  // Longer than the 4096-byte work buffers of NormalizePath, so the path cannot be resolved.
  std::string huge(5000, 'p');
  const char* paths[] = {huge.c_str(), nullptr};
  for (const char* path : paths) {
    // The trace names the case instead of printing 5000 characters.
    SCOPED_TRACE(path ? "huge" : "null");
    EXPECT_EQ(fs->ChangeDir(path), 0);
    EXPECT_EQ(fs->IsDirectory(path), 0);
    EXPECT_EQ(fs->MakeDir(path), 0);
    EXPECT_EQ(fs->CreateFile(path), 0);
    EXPECT_EQ(fs->RemoveDir(path), 0);
    EXPECT_EQ(fs->DeleteFile(path), 0);
    EXPECT_EQ(fs->Rename(path, "x"), 0);
    EXPECT_EQ(fs->Rename("x", path), 0);
    EXPECT_EQ(fs->OpenRead(path), nullptr);
    EXPECT_EQ(fs->OpenWrite(path), nullptr);
    EXPECT_EQ(fs->OpenReadWrite(path), nullptr);
  }
  // None of the failed calls may have moved the current directory.
  EXPECT_EQ(std::string(fs->GetCurrentDir()), folder);
}

}  // namespace
}  // namespace nvx::core::test
