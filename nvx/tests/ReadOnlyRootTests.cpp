// An installation that cannot be written: the kernel and its programs read
// what they need, change nothing, and look exactly as from a writable copy.
// The tree is made read-only by a read-only bind mount of itself in a mount
// namespace of this test process (as root, or as a user mapped to root in a
// user namespace of its own), so nothing outside this process sees it; a
// user without either gets chmod -R a-w instead, and root without a mount
// namespace skips with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/GoldenFrame.h"
#include "platform/canvas/Png.h"
#include "testing/KernelProcess.h"
#include "testing/ScratchFolder.h"
#include "testing/TestTree.h"

namespace {

namespace fsys = std::filesystem;
using nvx::test::KernelProcess;
using nvx::test::ScratchFolder;
using nvx::test::TestTree;

bool WriteFile(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// A mount namespace of this process: as root directly, else in a user namespace.
bool EnterMountNamespace(std::string* why) {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNS) != 0) {
      *why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      return false;
    }
  } else if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    *why = std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
    return false;
  } else if (!WriteFile("/proc/self/setgroups", "deny") ||
             !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
             !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    *why = "the user namespace cannot map this user";
    return false;
  }
  // Mounts made from here on stay in this namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    *why = std::string("making the mounts private: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool MountReadOnly(const std::string& folder, std::string* why) {
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
      mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    *why = std::string("read-only bind mount: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Whether a file can be made in the folder now.
bool Writable(const std::string& folder) {
  std::string probe = folder + "/.probe";
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

class ReadOnlyRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  }
  void TearDown() override {
    if (mounted) umount2(tree.Root().c_str(), MNT_DETACH);
    if (chmodded) fsys::permissions(tree.Root(), fsys::perms::owner_write, fsys::perm_options::add);
    if (chmodded)
      for (const auto& entry : fsys::recursive_directory_iterator(tree.Root()))
        fsys::permissions(entry.path(), fsys::perms::owner_write, fsys::perm_options::add);
  }

  // Makes the tree read-only; false (with the reason) when this process cannot.
  bool MakeReadOnly(std::string* why) {
    if (EnterMountNamespace(why)) {
      mounted = MountReadOnly(tree.Root(), why);
      if (mounted) return !Writable(tree.Root()) || (*why = "the mount still takes writes", false);
    }
    if (geteuid() == 0) return false;  // File modes do not stop root.
    chmodded = true;
    for (const auto& entry : fsys::recursive_directory_iterator(tree.Root()))
      fsys::permissions(entry.path(), fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
                        fsys::perm_options::remove);
    fsys::permissions(tree.Root(), fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
                      fsys::perm_options::remove);
    if (!Writable(tree.Root())) return true;
    *why = "chmod -R a-w does not stop this user";
    return false;
  }

  // Runs the program with a script that pictures its first frame (the
  // cursor parked in the corner that is not compared) and ends it.
  int Run(const std::string& program, const std::string& picture, std::string* output) {
    std::ofstream(scratch.File("script.txt"))
        << "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 6 20000\n"
           "mouse-move Drex-Engine 790 590\nwait-frames Drex-Engine 3 20000\nsnapshot Drex-Engine "
        << picture << "\nkey-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";
    KernelProcess kernel(tree, {program},
                         {"NVX_AUTOMATION=" + scratch.File("script.txt"),
                          "NVX_AUTOMATION_LOG=" + scratch.File(program + ".log"), "NVX_AUDIO=none"});
    int code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    *output = kernel.Output() + kernel.Errors();
    return code;
  }

  // Every file of the tree with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fsys::recursive_directory_iterator(tree.Root())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  TestTree tree;
  ScratchFolder scratch;  // Outside the tree: the script, the logs, the pictures.
  bool mounted = false;
  bool chmodded = false;
};

TEST_F(ReadOnlyRoot, GuiDemoAndSetupLookAsFromAWritableRootAndChangeNothing) {
  const char* programs[] = {"GuiDemo", "Setup"};
  std::string output;
  for (const char* program : programs) {
    ASSERT_EQ(Run(program, scratch.File(std::string(program) + "-writable.png"), &output), 0) << output;
  }
  std::string why;
  if (!MakeReadOnly(&why)) GTEST_SKIP() << "cannot make the tree read-only: " << why;
  const auto before = Files();
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    std::string picture = scratch.File(std::string(program) + "-read-only.png");
    ASSERT_EQ(Run(program, picture, &output), 0) << output;
    EXPECT_EQ(output.find("could not be opened"), std::string::npos) << output;
    // A setting that cannot be written back says so in one line, with the file and the reason.
    for (const std::string& line : nvx::test::SplitLines(output)) {
      if (line.find("INI-file") == std::string::npos && line.find("INI-File") == std::string::npos) continue;
      EXPECT_EQ(line.rfind("Can't open INI-file '" + tree.Root() + "/", 0), 0u) << line;
      EXPECT_NE(line.find("' for writing (Read-only file system)! The file will not be updated!"), std::string::npos)
          << line;
    }
    nvx::platform::Bitmap writable, readOnly;
    std::string error;
    ASSERT_TRUE(nvx::platform::LoadPngFile(scratch.File(std::string(program) + "-writable.png"), writable, &error))
        << error;
    ASSERT_TRUE(nvx::platform::LoadPngFile(picture, readOnly, &error)) << error;
    const auto Part = [](const nvx::platform::Bitmap& frame) {
      return nvx::devices::testing::Crop(frame, 0, 0, 760, 560);
    };
    EXPECT_TRUE(Part(writable).pixels == Part(readOnly).pixels) << "the first frames differ";
  }
  EXPECT_TRUE(Files() == before) << "nothing in the tree changed";
}

}  // namespace
