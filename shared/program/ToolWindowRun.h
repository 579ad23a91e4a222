#pragma once
// The body of Run for a window tool: its window is set up, runs until the
// quit flag is set, and is taken down; 0 when the set-up failed.
#include <cstdint>
#include <utility>

namespace nvx::program {

// Window has Start() (false when the tool cannot run), Run() and Stop().
template <class Window, class... Args>
int16_t RunToolWindow(Args&&... args) {
  Window window(std::forward<Args>(args)...);
  bool started = window.Start();
  if (started) window.Run();
  window.Stop();
  return started ? 1 : 0;
}

}  // namespace nvx::program
