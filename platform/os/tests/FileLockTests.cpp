#include "platform/FileLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

// What another process gets when it tries the lock at path now.
FileLock::Result TryFromAnotherProcess(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    FileLock lock;
    _exit(static_cast<int>(lock.TryTake(path)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<FileLock::Result>(WEXITSTATUS(status));
}

TEST(OsFileLock, OneHolderAtATimeUntilItReleasesOrEnds) {
  ScratchFolder scratch;
  const std::string path = scratch.File("kernel.lock");
  FileLock lock;
  ASSERT_EQ(lock.TryTake(path), FileLock::Result::Taken);
  EXPECT_TRUE(lock.Held());
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0) << "the file is made";
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Busy);
  lock.Release();
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Taken) << "released";
  EXPECT_EQ(stat(path.c_str(), &info), 0) << "the file stays";

  // A holder that ends, however, leaves the lock to the next one. The holder
  // says through a pipe when it has the lock: a probe taking the lock at the
  // same moment would make the holder's own try fail.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    close(ready[0]);
    FileLock held;
    const char taken = held.TryTake(path) == FileLock::Result::Taken ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  EXPECT_EQ(taken, 'y') << "the holder took the free lock";
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Busy) << "held by the other process";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(lock.TryTake(path), FileLock::Result::Taken);
}

TEST(OsFileLock, AFolderInTheWayFailsWithTheReason) {
  ScratchFolder scratch;
  const std::string path = scratch.File("kernel.lock");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  FileLock lock;
  std::string why;
  EXPECT_EQ(lock.TryTake(path, &why), FileLock::Result::Failed);
  EXPECT_EQ(why, path + ": Is a directory");
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace nvx::platform
