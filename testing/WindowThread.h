#pragma once
// Test support: a thread that owns windows and runs their message loop, and
// a window class that records what its windows are told.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/WindowSystem.h"

namespace nvx::test {

class WindowThread {
 public:
  // Runs setup on the new thread, then its message loop until destroyed.
  explicit WindowThread(std::function<void()> setup);
  ~WindowThread();
  // Runs fn on the window thread and waits for it.
  void Run(const std::function<void()>& fn);
  uint32_t Id() const { return id_; }

 private:
  std::thread thread_;
  uint32_t id_ = 0;
};

struct Heard {
  platform::WindowHandle window;
  uint32_t code;
  platform::WParam wparam;
  platform::LParam lparam;
};

// Windows of this class keep every command, close request, drop (the
// number of files and the point) and key they get; a close request does not
// destroy them.
const char* ListenerClass();
platform::WindowHandle MakeListener(const char* title, int width, int height, uint32_t exStyles = 0);
std::vector<Heard> HeardSoFar();
void ForgetHeard();
// Waits up to timeoutMs until pred holds for what was heard.
bool WaitHeard(const std::function<bool(const std::vector<Heard>&)>& pred, int timeoutMs = 3000);

}  // namespace nvx::test
