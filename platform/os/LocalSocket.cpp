/*
 * Connects local stream sockets of one user's processes: it finds a private folder for the socket
 * file, binds and listens there, and tells who is at the other end. Listen is Bind followed by
 * StartListening, which can also be called apart. Bind clears away a dead socket file of the same
 * user but leaves other files in place. Descriptors are plain ints that the caller owns and
 * closes.
 */
#include "platform/LocalSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nvx::platform {
namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path needs room for its terminator: sun_path has 108 bytes on Linux, so 107 characters is
  // the longest that fits.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

// Uses lstat, so a symbolic link to a folder is refused as well. The mode must be exactly 0700,
// including the set-id and sticky bits, so 01700 fails. On success reason is set to an empty text.
bool LocalSocket::IsPrivateFolder(const std::string& dir, std::string* reason) {
  struct stat info;
  std::string why;
  if (lstat(dir.c_str(), &info) != 0) {
    why = dir + ": " + std::strerror(errno);
  } else if (!S_ISDIR(info.st_mode)) {
    why = dir + " is no folder";
  } else if (info.st_uid != getuid()) {
    why = dir + " belongs to user " + std::to_string(info.st_uid);
  } else if ((info.st_mode & 07777) != 0700) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    why = dir + " has mode " + mode + ", not 0700";
  }
  if (reason) *reason = why;
  return why.empty();
}

std::string LocalSocket::RuntimeDir(std::string* reason) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or unsuitable folder is passed over without a reason, and the search goes on below.
  if (runtime && runtime[0] && IsPrivateFolder(runtime)) return runtime;
  const char* temporary = std::getenv("TMPDIR");
  // For user 1000 without TMPDIR this gives "/tmp/nvx-1000".
  std::string dir = std::string(temporary && temporary[0] ? temporary : "/tmp") + "/nvx-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    if (reason) *reason = dir + " cannot be made: " + std::strerror(errno);
    return std::string();
  }
  struct stat info;
  // Ours but open to others (an old umask): closed again, not used as it is.
  if (lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
      (info.st_mode & 07777) != 0700)
    chmod(dir.c_str(), 0700);
  // Decides for a folder just made and for one found there. A chmod that failed above needs no
  // check of its own, because the wrong mode is noticed here.
  if (!IsPrivateFolder(dir, reason)) return std::string();
  return dir;
}

int LocalSocket::Connect(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // close may change errno, and IsStaleOwnSocket judges the socket file by the reason that
    // connect failed.
    int failure = errno;
    close(fd);
    errno = failure;
    return -1;
  }
  return fd;
}

namespace {

// Whether the file in the way at path is a socket of this user that nobody
// answers at any more (a kernel that died); else why it must stay.
bool IsStaleOwnSocket(const std::string& path, std::string& reason) {
  int live = LocalSocket::Connect(path);
  // Taken at once, since the lstat below can overwrite it.
  int failure = errno;
  if (live >= 0) {
    close(live);
    reason = "a kernel answers there already";
    return false;
  }
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return true;  // Gone meanwhile.
  if (!S_ISSOCK(info.st_mode)) {
    reason = "a file that is no socket is in the way";
  } else if (info.st_uid != getuid()) {
    // ECONNREFUSED, tested next, is what connect reports when a socket file has no listener behind
    // it. Any other failure proves nothing about the owner, so the file stays.
    reason = "the socket file belongs to user " + std::to_string(info.st_uid);
  } else if (failure != ECONNREFUSED) {
    reason = std::string("the socket file cannot be reached: ") + std::strerror(failure);
  }
  return reason.empty();
}

}  // namespace

int LocalSocket::Bind(const std::string& path, std::string* reason) {
  std::string why;
  sockaddr_un address;
  int fd = -1;
  if (!FillAddress(path, address)) {
    why = "the path is too long for a socket";
  } else if ((fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) < 0) {
    why = std::strerror(errno);
  } else {
    // bind creates the socket file with the umask applied, so 0077 leaves group and others without
    // access. The umask belongs to the whole process, so it is put back on success and failure
    // alike.
    mode_t old = umask(0077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE && IsStaleOwnSocket(path, why)) {
      unlink(path.c_str());
      bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // A reason from IsStaleOwnSocket says more than "address in use", so errno fills in only when
    // there is none.
    if (bound != 0 && why.empty()) why = std::strerror(errno);
    umask(old);
  }
  // An empty text is the sign of success here: each failing branch above has set one.
  if (why.empty()) return fd;
  if (fd >= 0) close(fd);
  if (reason) *reason = why;
  return -1;
}

bool LocalSocket::StartListening(int fd, std::string* reason) {
  // Room for many starts at once: each waits in the queue for its turn.
  if (listen(fd, 64) == 0) return true;
  if (reason) *reason = std::strerror(errno);
  return false;
}

int LocalSocket::Listen(const std::string& path, std::string* reason) {
  int fd = Bind(path, reason);
  if (fd < 0) return -1;
  if (StartListening(fd, reason)) return fd;
  close(fd);
  return -1;
}

// Bind makes the listener non-blocking, so with nobody waiting this returns -1 at once. The flags
// are given again because Linux does not hand them from the listener to the accepted socket.
int LocalSocket::Accept(int listener) { return accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }

bool LocalSocket::PeerIsSameUser(int fd, uint32_t* peerUid) {
  ucred credentials;
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  // Filled in before the comparison, so a caller can name the foreign user when the result is
  // false. It is untouched when the credentials cannot be read.
  if (peerUid) *peerUid = credentials.uid;
  return credentials.uid == getuid();
}

uint32_t LocalSocket::PeerProcess(int fd) {
  ucred credentials;
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.pid <= 0) return 0;
  return static_cast<uint32_t>(credentials.pid);
}

// Sets the limit for sending as well as receiving. 1500 ms becomes 1 s and 500000 microseconds; 0
// means no limit.
void LocalSocket::SetReceiveTimeout(int fd, int milliseconds) {
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool LocalSocket::SendAll(int fd, const void* data, size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could end
    // the process.
    ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A time-out or a full non-blocking socket ends here too, and part of the data may already be
    // sent.
    if (sent <= 0) return false;
    bytes += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

// Returns the byte count, 0 once the peer has closed, -2 when nothing arrived in time or nothing
// is there yet, and -1 for other errors.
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
    // The end of the stream, a time-out and an error all give false, and the bytes read so far are
    // gone from the socket.
    if (got <= 0) return false;
    bytes += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

void LocalSocket::Close(int fd) {
  if (fd >= 0) close(fd);
}

void LocalSocket::RemoveOwnSocket(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid()) unlink(path.c_str());
}

}  // namespace nvx::platform
