// nvx-wad killed in the middle of an add, on archives it may only read, and
// compacting: what a later reader finds is whole or absent, never cut.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tools/nvx-wad/tests/NvxWadFixture.h"

extern char** environ;

namespace {

using namespace nvxwadtest;

// Every MiB of the file differs from the others, so a content holding the
// wrong piece is told apart.
std::string BigBytes(size_t mebibytes) {
  std::string block = RandomBytes(1 << 20, 7);
  std::string bytes;
  bytes.reserve(mebibytes << 20);
  for (size_t i = 0; i < mebibytes; ++i) {
    block[0] = static_cast<char>(i);
    block[1] = static_cast<char>(i >> 8);
    bytes += block;
  }
  return bytes;
}

class InterruptedAdd : public NvxWad {
 protected:
  // Starts "nvx-wad add s big" and kills it once the archive holds more than
  // the given bytes; false when it ended by itself first.
  bool KillAddWhenPast(uintmax_t bytes) {
    std::string archive = dir + "/s.wad";
    std::string input = dir + "/big";
    const char* argv[] = {NVX_WAD_BINARY, "add", archive.c_str(), input.c_str(), nullptr};
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&child, NVX_WAD_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return false;
    bool killed = false;
    for (;;) {
      std::error_code error;
      uintmax_t size = fsys::file_size(archive, error);
      if (!error && size > bytes) {
        killed = kill(child, SIGKILL) == 0;
        break;
      }
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return killed && WIFSIGNALED(status);
  }
};

TEST_F(InterruptedAdd, AKilledAddLeavesNoContentCutShort) {
  const size_t mebibytes = 200;
  std::string big = BigBytes(mebibytes);
  Write("big", big);
  Write("keep", "kept bytes");
  uintmax_t total = uintmax_t{mebibytes} << 20;
  int interrupted = 0;
  for (uintmax_t past : {uintmax_t{1} << 20, total / 4, total / 2, total * 9 / 10}) {
    SCOPED_TRACE(past);
    fsys::remove(dir + "/s.wad");
    ASSERT_EQ(Run("add s keep").code, 0);
    bool killed = KillAddWhenPast(past);
    interrupted += killed;
    Result listed = Run("list s");
    EXPECT_EQ(listed.code, 0) << listed.err;
    Result checked = Run("check s");
    EXPECT_EQ(checked.code, 0) << checked.err;
    EXPECT_EQ(checked.out.rfind("s.wad: consistent, ", 0), 0u) << checked.out;
    EXPECT_EQ(Run("cat s keep").out, "kept bytes");
    if (listed.out == "10\tkeep\n") {
      EXPECT_EQ(checked.out.rfind("s.wad: consistent, 1 contents", 0), 0u) << checked.out;
      EXPECT_NE(checked.out.find(" MB unused, `nvx-wad compact` gives them back\n"), std::string::npos) << checked.out;
      // The bytes of the add are unused now; compact gives them back.
      Result compacted = Run("compact s");
      EXPECT_EQ(compacted.code, 0) << compacted.err;
      EXPECT_EQ(fsys::file_size(dir + "/s.wad"), 40u + 52 + 10);
      EXPECT_EQ(Run("cat s keep").out, "kept bytes");
      continue;
    }
    // Only a whole content may show up.
    EXPECT_EQ(listed.out, "10\tkeep\n" + std::to_string(total) + "\tbig\n");
    EXPECT_TRUE(Run("cat s big").out == big) << "the content 'big' differs from the file";
  }
  EXPECT_GT(interrupted, 0) << "no add was killed before it ended";
}

// A file the tool may only read: as another user, a mode of 0444 does it;
// as root, the folder is mounted read-only in a mount namespace of the
// command's own, which leaves nothing behind.
class ReadOnlyArchive : public NvxWad {
 protected:
  Result RunReadOnly(const std::string& arguments) {
    if (geteuid() != 0) return Run(arguments);
    std::string inner = "mount --bind " + dir + " " + dir + " && mount -o remount,ro,bind " + dir + " " + dir +
                        " && cd " + dir + " && " NVX_WAD_BINARY " " + arguments;
    std::string command = "unshare -m sh -c '" + inner + "' >" + dir + "/.out 2>" + dir + "/.err";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
  }
};

TEST_F(ReadOnlyArchive, IsReadAndNeverChanged) {
  if (geteuid() == 0 && std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace";
  Write("a", "first");
  Write("b", RandomBytes(100000, 3));
  ASSERT_EQ(Run("add s a b").code, 0);
  ASSERT_EQ(Run("remove s a").code, 0);
  fsys::permissions(dir + "/s.wad", fsys::perms::owner_read | fsys::perms::group_read | fsys::perms::others_read);
  std::string before = Read("s.wad");
  for (const char* command : {"list s", "cat s b", "check s"}) {
    Result result = RunReadOnly(command);
    EXPECT_EQ(result.code, 0) << command << ": " << result.err;
    EXPECT_EQ(result.err, "") << command;
  }
  EXPECT_EQ(RunReadOnly("cat s b").out, Read("b"));
  std::string refused = "nvx-wad: s.wad cannot be changed: the file cannot be written\n";
  for (const char* command : {"add s a", "remove s b", "rename s b z", "compact s"}) {
    Result result = RunReadOnly(command);
    EXPECT_EQ(result.code, 1) << command;
    EXPECT_EQ(result.err, refused) << command;
  }
  EXPECT_EQ(Read("s.wad"), before);
}

TEST_F(NvxWad, CompactGivesBackWhatRemovedContentsHeld) {
  Write("a", RandomBytes(5000, 1));
  Write("b", RandomBytes(70000, 2));
  Write("c", RandomBytes(300, 3));
  ASSERT_EQ(Run("add s a b c").code, 0);
  ASSERT_EQ(Run("remove s a").code, 0);
  uintmax_t before = fsys::file_size(dir + "/s.wad");
  Result compacted = Run("compact s");
  EXPECT_EQ(compacted.code, 0) << compacted.err;
  uintmax_t after = 40 + 2 * 52 + 70000 + 300;
  EXPECT_EQ(compacted.out,
            "s.wad: compacted from " + std::to_string(before) + " to " + std::to_string(after) + " bytes\n");
  EXPECT_EQ(fsys::file_size(dir + "/s.wad"), after);
  EXPECT_EQ(Run("list s").out, "70000\tb\n300\tc\n");
  EXPECT_EQ(Run("cat s b").out, Read("b"));
  EXPECT_EQ(Run("check s").out, "s.wad: consistent, 2 contents, 0 free ranges\n");
  Result again = Run("compact s");
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "s.wad: nothing to gain, no byte is unused\n");
  EXPECT_EQ(fsys::file_size(dir + "/s.wad"), after);
  ExpectFailure("compact s x", "wrong arguments for 'compact'; see nvx-wad --help");
}

}  // namespace
