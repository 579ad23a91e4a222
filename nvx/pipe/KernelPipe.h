#pragma once
// The kernel pipe: a second start hands its argument to the running kernel.
// Request: one length byte L and L bytes of text. Reply: 8 bytes, the main
// thread id and the console window handle, little-endian, sent after the
// kernel tried to start the entry; both are 0 when it failed. The socket file
// is made before the start-up, but clients are let in only while the main
// loop runs: a start that comes earlier or later is refused and waits (see
// KernelElection) instead of losing its request.
#include <cstdint>
#include <string>

#include "shared/IKernel.h"

namespace nvx {

class KernelPipe {
 public:
  static constexpr int kRequestTimeoutMs = 1000;
  // The kernel answers after it tried the entry, and a program can take a while to start.
  static constexpr int kReplyTimeoutMs = 30000;
  using StartRoutine = bool (*)(const char* text);

  // Empty, with the reason, when there is no private folder for it.
  static std::string SocketPath(std::string* reason = nullptr);
  // Beside the socket: whoever holds a lock on it is the kernel.
  static std::string LockPath(const std::string& socketPath) { return socketPath + ".lock"; }
  struct Forwarding {
    bool reached = false;     // a running kernel let this start in
    bool notOffered = false;  // but its Programs.ini has no such entry: nothing was sent
    bool answered = false;    // it took the request and replied
    bool refused = false;     // but it could not start the entry (the reply names no thread)
    uint32_t threadId = 0;    // its main thread, from the reply
    std::string root;         // its root folder, when that can be told
    std::string programsIni;  // the file that was read for the entry
  };
  // Client side: sends the text to a running kernel, if one lets it in,
  // after making sure the kernel offers that entry.
  static Forwarding ForwardToRunningKernel(const std::string& text);
  static std::string EncodeRequest(const std::string& text);

  enum class CreateResult { Created, NoSafePlace, Failed };
  // Makes the socket file; clients are refused until StartListening.
  CreateResult CreateServer();
  // After a failed CreateServer or StartListening: the socket path (or the folder) and why.
  const std::string& Path() const { return path_; }
  const std::string& Failure() const { return failure_; }
  bool StartListening();
  // Refuses clients from now on and removes the socket file; a later start
  // then waits until this process ends and may become the next kernel.
  void StopListening();
  void Close() { StopListening(); }

  // What the main loop waits on: this descriptor, for this long (-1: no limit).
  int WaitFd() const;
  int WaitTimeoutMs() const;
  // The descriptor became ready, or the wait timed out.
  void Serve();

  void SetKernel(IKernel* kernel) { kernel_ = kernel; }
  void SetReply(uint32_t threadId, uint32_t window) { threadId_ = threadId, window_ = window; }
  void SetStartRoutine(StartRoutine routine) { start_ = routine; }
  void SetBringToFront(void (*routine)()) { bringToFront_ = routine; }

 private:
  void AcceptClient();
  void ReadRequest();
  void FinishRequest();
  void DropClient();
  bool RequestComplete() const;

  IKernel* kernel_ = nullptr;
  std::string path_;
  std::string failure_;
  int listener_ = -1;
  int client_ = -1;
  int64_t deadline_ = 0;
  std::string request_;
  uint32_t threadId_ = 0;
  uint32_t window_ = 0;
  StartRoutine start_ = nullptr;
  void (*bringToFront_)() = nullptr;
};

}  // namespace nvx
