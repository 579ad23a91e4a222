/*
 * Runs the LocalSocket calls against real files and sockets in a scratch folder and checks results
 * as well as exact reason texts. One test judges folders by type and mode, one plays client and
 * server in a single thread, and one puts different things in the way of Listen.
 */
#include "platform/LocalSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Directory.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

// Leaves a socket file behind that nobody listens at, as a kernel that died does.
void LeaveStaleSocket(const std::string& path) {
  // Binding creates the file and closing the descriptor does not remove it, so the path stays
  // behind with no listener.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// lstat looks at the entry itself, so a link to a socket does not count, and a missing path gives
// false.
bool IsSocketFile(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

TEST(OsLocalSocket, PrivateFolderIsAFolderOfThisUserWithMode0700) {
  ScratchFolder scratch;
  scratch.Write("file", "x");
  ASSERT_TRUE(MakeDirectory(scratch.File("open").c_str()));
  // Set by chmod, which the umask does not alter, so that the modes are exactly those the cases
  // expect.
  chmod(scratch.File("open").c_str(), 0755);
  chmod(scratch.Path().c_str(), 0700);
  struct Case {
    std::string dir;
    bool isPrivate;
    std::string reason;
  } cases[] = {
      {scratch.Path(), true, ""},
      {scratch.File("open"), false, scratch.File("open") + " has mode 0755, not 0700"},
      {scratch.File("file"), false, scratch.File("file") + " is no folder"},
      {scratch.File("missing"), false, scratch.File("missing") + ": " + std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    // A marker, so that the accepted case also proves that the reason is emptied and not just left
    // alone.
    std::string reason = "untouched";
    EXPECT_EQ(LocalSocket::IsPrivateFolder(c.dir, &reason), c.isPrivate) << c.dir;
    EXPECT_EQ(reason, c.reason) << c.dir;
  }
}

TEST(OsLocalSocket, BytesGoBothWaysBetweenClientAndListener) {
  ScratchFolder scratch;
  std::string path = scratch.File("pipe");
  std::string reason;
  int listener = LocalSocket::Listen(path, &reason);
  ASSERT_GE(listener, 0) << reason;
  EXPECT_EQ(LocalSocket::Accept(listener), -1);  // Nobody waiting yet.
  // The kernel queues the connection on the listener, so this succeeds before Accept runs and one
  // thread can play both ends.
  int client = LocalSocket::Connect(path);
  ASSERT_GE(client, 0);
  int server = LocalSocket::Accept(listener);
  ASSERT_GE(server, 0);
  uint32_t uid = 12345;
  EXPECT_TRUE(LocalSocket::PeerIsSameUser(server, &uid));
  EXPECT_EQ(uid, static_cast<uint32_t>(getuid()));
  char buffer[8];
  EXPECT_EQ(LocalSocket::ReadSome(server, buffer, sizeof buffer), -2);  // Nothing sent yet.
  ASSERT_TRUE(LocalSocket::SendAll(client, "hello", 5));
  ASSERT_TRUE(LocalSocket::ReadExactly(server, buffer, 5));
  EXPECT_EQ(std::string(buffer, 5), "hello");
  ASSERT_TRUE(LocalSocket::SendAll(server, "ok", 2));
  ASSERT_TRUE(LocalSocket::ReadExactly(client, buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "ok");
  LocalSocket::Close(client);
  EXPECT_EQ(LocalSocket::ReadSome(server, buffer, sizeof buffer), 0);  // The end.
  // At the end of the stream a read of a fixed size has to fail, where ReadSome answers 0.
  EXPECT_FALSE(LocalSocket::ReadExactly(server, buffer, 1));
  LocalSocket::Close(server);
  LocalSocket::Close(listener);
  // Closing the listener leaves its file in place, so the path is removed as a step of its own.
  LocalSocket::RemoveOwnSocket(path);
  EXPECT_FALSE(IsSocketFile(path));
  EXPECT_EQ(LocalSocket::Connect(path), -1);
}

TEST(OsLocalSocket, ListenReplacesOnlyAStaleSocketOfThisUser) {
  ScratchFolder scratch;
  std::string stale = scratch.File("stale");
  LeaveStaleSocket(stale);
  std::string reason;
  int listener = LocalSocket::Listen(stale, &reason);
  EXPECT_GE(listener, 0) << reason;

  // The first listener is still open here, so the same path that was replaced a moment ago must
  // now be refused.
  reason.clear();
  EXPECT_EQ(LocalSocket::Listen(stale, &reason), -1);
  EXPECT_EQ(reason, "a kernel answers there already");
  LocalSocket::Close(listener);

  std::string plain = scratch.File("plain");
  scratch.Write("plain", "data");
  reason.clear();
  EXPECT_EQ(LocalSocket::Listen(plain, &reason), -1);
  EXPECT_EQ(reason, "a file that is no socket is in the way");
  LocalSocket::RemoveOwnSocket(plain);  // Only sockets are removed.
  EXPECT_TRUE(LookupPath(plain.c_str()).exists);

  reason.clear();
  // A name of 200 characters is legal for a file but exceeds the 108 bytes Linux has for a socket
  // path.
  EXPECT_EQ(LocalSocket::Listen(scratch.File(std::string(200, 'n')), &reason), -1);
  EXPECT_EQ(reason, "the path is too long for a socket");
}

}  // namespace
}  // namespace nvx::platform
