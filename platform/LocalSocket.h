#pragma once
// Unix-domain stream sockets and the private folder they live in. Sockets
// are plain descriptors; -1 stands for none.
#include <cstddef>
#include <cstdint>
#include <string>

namespace nvx::platform {

class LocalSocket {
 public:
  // $XDG_RUNTIME_DIR when it is private to this user (its folder, mode
  // 0700), else <$TMPDIR or /tmp>/nvx-<uid>, made private. Empty, with the
  // reason, when neither can be used.
  static std::string RuntimeDir(std::string* reason = nullptr);
  static bool IsPrivateFolder(const std::string& dir, std::string* reason = nullptr);
  // A connected stream socket, or -1 with errno set (no listener, or a stale socket file).
  static int Connect(const std::string& path);
  // A non-blocking listening socket; a stale socket file of this user is
  // replaced. -1 on failure, with the reason.
  static int Listen(const std::string& path, std::string* reason = nullptr);
  // Listen in two steps: the socket file is made at once, while clients
  // are refused until StartListening.
  static int Bind(const std::string& path, std::string* reason = nullptr);
  static bool StartListening(int fd, std::string* reason = nullptr);
  // A non-blocking accepted client, or -1.
  static int Accept(int listener);
  // The peer's user id is this process's.
  static bool PeerIsSameUser(int fd, uint32_t* peerUid);
  // The process at the other end (for a client: the one that listens), or 0.
  static uint32_t PeerProcess(int fd);
  static void SetReceiveTimeout(int fd, int milliseconds);
  // Sends all bytes without raising SIGPIPE; false on failure.
  static bool SendAll(int fd, const void* data, size_t length);
  // One read: bytes read, 0 at the end, -1 on error, -2 when nothing is waiting.
  static long ReadSome(int fd, void* buffer, size_t capacity);
  static bool ReadExactly(int fd, void* buffer, size_t length);
  static void Close(int fd);
  // Removes the file only when it is a socket of this user.
  static void RemoveOwnSocket(const std::string& path);
};

}  // namespace nvx::platform
