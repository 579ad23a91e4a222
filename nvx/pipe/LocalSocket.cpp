/*
 * Wraps the Unix-domain socket calls for both ends of a connection. A client can go from Connect
 * to SendAll and ReadExactly, a server from Listen to Accept, PeerIsSameUser and ReadSome. Sockets
 * from Connect block and can be given a timeout; listening and accepted ones do not block, so a
 * read with nothing waiting returns at once. The functions keep no state between calls, and the
 * caller owns the descriptors it gets and hands them to Close.
 */
#include "nvx/pipe/LocalSocket.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nvx {
namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero byte: with the 108 bytes of Linux, 107 characters fit
  // and 108 are refused rather than cut.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string LocalSocket::RuntimeDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0]) return runtime;
  std::string dir = "/tmp/nvx-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return dir;
  struct stat info;
  // A folder of that name that is not ours, or open to others, is not used.
  if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return std::string();
  if ((info.st_mode & 0077) != 0) chmod(dir.c_str(), 0700);
  return dir;
}

int LocalSocket::Connect(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int LocalSocket::Listen(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // bind creates the socket file, so the mask must be in place before it to keep group and others
  // out; it applies to the whole process and is put back below.
  mode_t old = umask(0077);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (bound != 0 && errno == EADDRINUSE) {
    // Nobody answers there (the caller tried to connect first): a kernel died.
    struct stat info;
    int live = Connect(path);
    if (live >= 0) close(live);
    // Something other than a socket at that path is left alone, and bound stays nonzero, so Listen
    // fails.
    if (live < 0 && lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
      unlink(path.c_str());
      bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
  }
  umask(old);
  if (bound != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int LocalSocket::Accept(int listener) { return accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }

bool LocalSocket::PeerIsSameUser(int fd, uint32_t* peerUid) {
  ucred credentials;
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  if (peerUid) *peerUid = credentials.uid;
  return credentials.uid == getuid();
}

void LocalSocket::SetReceiveTimeout(int fd, int milliseconds) {
  // Splits into seconds and microseconds: 1500 gives 1 and 500000.
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool LocalSocket::SendAll(int fd, const void* data, size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // On a non-blocking socket a full send buffer ends up here too, and part of the data may
    // already be sent.
    if (sent <= 0) return false;
    bytes += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

long LocalSocket::ReadSome(int fd, void* buffer, size_t capacity) {
  for (;;) {
    ssize_t got = recv(fd, buffer, capacity, 0);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
    return -1;
  }
}

bool LocalSocket::ReadExactly(int fd, void* buffer, size_t length) {
  char* bytes = static_cast<char*>(buffer);
  while (length > 0) {
    long got = ReadSome(fd, bytes, length);
    // End of stream, an error and an expired timeout all count as failure, even when some bytes
    // have arrived.
    if (got <= 0) return false;
    bytes += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

void LocalSocket::Close(int fd) {
  if (fd >= 0) close(fd);
}

void LocalSocket::Remove(const std::string& path) { unlink(path.c_str()); }

int64_t LocalSocket::NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 5 s and 250000000 ns give 5250.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void LocalSocket::IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace nvx
