/*
 * Exercises the directory, path and executable-path calls against real files in a scratch folder.
 * Each test builds what it needs there, makes the calls and checks both the successes and the
 * refusals: missing names, null pointers, buffers that are too small and entries of the wrong
 * kind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/Directory.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

TEST(OsDirectory, CurrentDirectoryChangesAndAcceptsBackslashes) {
  ScratchFolder scratch;
  ASSERT_TRUE(MakeDirectory((scratch.File("sub")).c_str()));
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end of the test.
  char before[4096];
  ASSERT_TRUE(GetCurrentDirectory(before, sizeof before));
  ASSERT_TRUE(ChangeDirectory(scratch.Path().c_str()));
  // Relative to the scratch folder just entered; down, up and down again ends in sub, provided the
  // backslashes count as separators.
  EXPECT_TRUE(ChangeDirectory("sub\\..\\sub"));
  char now[4096];
  ASSERT_TRUE(GetCurrentDirectory(now, sizeof now));
  EXPECT_EQ(std::string(now), scratch.File("sub"));
  // The refused changes follow the check of the current directory and use names that cannot
  // resolve from there.
  EXPECT_FALSE(ChangeDirectory("missing"));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_FALSE(ChangeDirectory(nullptr));
  char tiny[4];
  EXPECT_FALSE(GetCurrentDirectory(tiny, sizeof tiny));
  ASSERT_TRUE(ChangeDirectory(before));
}

TEST(OsDirectory, LookupPathReportsKindAndSize) {
  ScratchFolder scratch;
  scratch.Write("f", "hello");
  MakeDirectory((scratch.File("d")).c_str());
  PathInfo file = LookupPath((scratch.File("f")).c_str());
  EXPECT_TRUE(file.exists);
  EXPECT_FALSE(file.isDirectory);
  EXPECT_EQ(file.size, 5u);
  PathInfo folder = LookupPath((scratch.File("d")).c_str());
  EXPECT_TRUE(folder.exists);
  EXPECT_TRUE(folder.isDirectory);
  EXPECT_FALSE(LookupPath((scratch.File("none")).c_str()).exists);
  EXPECT_FALSE(LookupPath(nullptr).exists);
  // Far longer than a path may be on Linux, so it must come back as not existing.
  EXPECT_FALSE(LookupPath(std::string(10000, 'x').c_str()).exists);
}

TEST(OsDirectory, RenameRefusesToReplace) {
  ScratchFolder scratch;
  scratch.Write("a", "A");
  scratch.Write("b", "B");
  EXPECT_FALSE(RenamePath((scratch.File("a")).c_str(), (scratch.File("b")).c_str()));
  // The sizes of a and b are equal, so this shows that the target still exists with one byte, not
  // which content it has.
  EXPECT_EQ(LookupPath((scratch.File("b")).c_str()).size, 1u);
  EXPECT_TRUE(RenamePath((scratch.File("a")).c_str(), (scratch.File("c")).c_str()));
  EXPECT_FALSE(LookupPath((scratch.File("a")).c_str()).exists);
}

TEST(OsDirectory, RemoveAndDeleteKeepToTheirKind) {
  ScratchFolder scratch;
  std::string folder = scratch.File("d");
  ASSERT_TRUE(MakeDirectory(folder.c_str()));
  EXPECT_FALSE(MakeDirectory(folder.c_str()));
  scratch.Write("d/f", "x");
  // The folder still holds f, so it cannot be removed; DeleteFile refuses it as well because it is
  // a folder. Once f is gone, RemoveDirectory succeeds.
  EXPECT_FALSE(RemoveDirectory(folder.c_str()));
  EXPECT_FALSE(DeleteFile(folder.c_str()));
  EXPECT_TRUE(DeleteFile((scratch.File("d/f")).c_str()));
  EXPECT_TRUE(RemoveDirectory(folder.c_str()));
}

TEST(OsDirectory, OneDriveRootAndTheExecutablesPath) {
  EXPECT_STREQ(DriveRoot(0), "/");
  EXPECT_EQ(DriveRoot(1), nullptr);
  EXPECT_EQ(DriveRoot(-1), nullptr);
  char path[4096];
  ASSERT_TRUE(ExecutablePath(path, sizeof path));
  EXPECT_EQ(path[0], '/');
  // Ties the test to its program: the path of the running binary must contain this text.
  EXPECT_NE(std::strstr(path, "os_tests"), nullptr);
  char tiny[3];
  EXPECT_FALSE(ExecutablePath(tiny, sizeof tiny));
}

TEST(OsDirectory, ExecutablePathOfAProcessIsItsProgramFile) {
  char own[4096], path[4096];
  ASSERT_TRUE(ExecutablePath(own, sizeof own));
  ASSERT_TRUE(ExecutablePathOf(static_cast<uint32_t>(getpid()), path, sizeof path));
  EXPECT_STREQ(path, own);
  char tiny[3];
  EXPECT_FALSE(ExecutablePathOf(static_cast<uint32_t>(getpid()), tiny, sizeof tiny));
  EXPECT_FALSE(ExecutablePathOf(0, path, sizeof path));  // No process has id 0.
}

TEST(OsDirectory, NativePathTurnsBackslashesAndChecksRoom) {
  char out[8];
  ASSERT_TRUE(ToNativePath("a\\b/c", out, sizeof out));
  EXPECT_STREQ(out, "a/b/c");
  // Eight characters need nine bytes with the terminator, one more than out has.
  EXPECT_FALSE(ToNativePath("12345678", out, sizeof out));
  EXPECT_FALSE(ToNativePath(nullptr, out, sizeof out));
}

}  // namespace
}  // namespace nvx::platform
