/*
 * Checks that a lock file admits one holder at a time across processes. A forked child probes the
 * lock and hands its result back as an exit status, while the parent holds it, releases it or has
 * killed another holder.
 */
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
    // The result travels in the exit status, which carries only eight bits. _exit runs no
    // destructors of objects copied from the parent, such as its own lock.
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
  // Only the owner may read or write the lock file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Busy);
  lock.Release();
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Taken) << "released";
  EXPECT_EQ(stat(path.c_str(), &info), 0) << "the file stays";

  // A holder that ends, however, leaves the lock to the next one. It says
  // when it holds the lock: probes taking it meanwhile would make it fail.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    close(ready[0]);
    FileLock held;
    if (held.TryTake(path) != FileLock::Result::Taken) _exit(1);
    if (write(ready[1], "1", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  // With the parent's copy of the write end closed, a holder that ends early makes the read return
  // 0 instead of blocking forever.
  close(ready[1]);
  char byte = 0;
  const bool holds = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!holds) waitpid(holder, nullptr, 0);
  ASSERT_TRUE(holds) << "the holder could not take the lock";
  EXPECT_EQ(TryFromAnotherProcess(path), FileLock::Result::Busy);
  kill(holder, SIGKILL);
  // Waiting until the killed process is gone makes sure its lock has been dropped before the next
  // try.
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(lock.TryTake(path), FileLock::Result::Taken);
}

TEST(OsFileLock, AFolderInTheWayFailsWithTheReason) {
  ScratchFolder scratch;
  const std::string path = scratch.File("kernel.lock");
  // A folder under the lock's name cannot be opened for writing, which gives a failure distinct
  // from Busy.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  FileLock lock;
  std::string why;
  EXPECT_EQ(lock.TryTake(path, &why), FileLock::Result::Failed);
  EXPECT_EQ(why, path + ": Is a directory");
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace nvx::platform
