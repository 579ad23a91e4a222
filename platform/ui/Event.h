#pragma once
// A waitable event: signalled or not, with manual or automatic reset. Its
// file descriptor can be passed to WaitForHandleOrMessage.
namespace nvx::platform {

class Event {
 public:
  explicit Event(bool manualReset = true, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool Valid() const { return fd_ >= 0; }
  void Set();
  void Reset();
  bool IsSet() const;
  // Waits up to timeoutMs (-1: no limit); true when signalled. An automatic
  // event is reset by a successful wait.
  bool Wait(int timeoutMs = -1);
  // Readable while signalled. For an automatic event, call Consume after a
  // wait on the descriptor said it is ready.
  int Fd() const { return fd_; }
  bool Consume();

 private:
  int fd_ = -1;
  bool manual_;
};

}  // namespace nvx::platform
