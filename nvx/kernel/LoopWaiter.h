#pragma once
// How the main thread waits for the kernel pipe and its message queue, and
// how other threads wake it and post quit requests to program threads.
#include <cstdint>

namespace nvx {

enum class WaitOutcome { Handle, Message, Timeout };

class LoopWaiter {
 public:
  static void Init();  // on the main thread
  static WaitOutcome Wait(int fd, int timeoutMs);
  static void Wake();  // any thread
  static void DispatchAll();
  static void DispatchOne();
  static bool PostQuit(uint32_t threadId);
  // Sees every message of the main thread before it is dispatched; true takes it.
  using PreDispatch = bool (*)(const void* message);
  static void SetPreDispatch(PreDispatch filter);
};

}  // namespace nvx
