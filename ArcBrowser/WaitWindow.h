#pragma once
// The "Please wait..." pop-up shown while the browser works, and the pumping
// of the window's messages meanwhile so that its windows keep painting.
#include <chrono>

#include "platform/ui/WindowTypes.h"

namespace nvx::arcbrowser {

class WaitWindow {
 public:
  // Shows the pop-up (of the browser's class, owned by the main window) and
  // dispatches the messages waiting, so it paints before the work starts.
  WaitWindow(platform::WindowHandle owner, void* instance);
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

  // Dispatches waiting messages when the last time was long enough ago.
  void KeepAlive();
  // Takes the pop-up away before the operation's end, for a box that ends it.
  void Close();

 private:
  platform::WindowHandle window_ = platform::kNoWindow;
  std::chrono::steady_clock::time_point lastPump_;
};

// Dispatches every message waiting in the calling thread's queue.
void DispatchWaitingMessages();

}  // namespace nvx::arcbrowser
