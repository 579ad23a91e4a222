#pragma once
// Unix-domain stream sockets of the kernel pipe. The only place in the
// kernel executable that talks to sockets directly.
#include <cstddef>
#include <cstdint>
#include <string>

namespace nvx {

class LocalSocket {
 public:
  // $XDG_RUNTIME_DIR, else /tmp/nvx-<uid> (created with mode 0700).
  static std::string RuntimeDir();
  // A connected stream socket, or -1 (no listener, or a stale socket file).
  static int Connect(const std::string& path);
  // A non-blocking listening socket; a stale socket file is replaced. -1 on failure.
  static int Listen(const std::string& path);
  // A non-blocking accepted client, or -1.
  static int Accept(int listener);
  // The peer's user id is this process's.
  static bool PeerIsSameUser(int fd, uint32_t* peerUid);
  static void SetReceiveTimeout(int fd, int milliseconds);
  // Sends all bytes without raising SIGPIPE; false on failure.
  static bool SendAll(int fd, const void* data, size_t length);
  // One read: bytes read, 0 at the end, -1 on error, -2 when nothing is waiting.
  static long ReadSome(int fd, void* buffer, size_t capacity);
  static bool ReadExactly(int fd, void* buffer, size_t length);
  static void Close(int fd);
  static void Remove(const std::string& path);
  static int64_t NowMs();
  // Writes to a closed socket or terminal give an error instead of ending the process.
  static void IgnoreBrokenPipes();
};

}  // namespace nvx
