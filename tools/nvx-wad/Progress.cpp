#include "tools/nvx-wad/Progress.h"

#include <cstdio>

#include "platform/Terminal.h"

namespace nvx::wadtool {

Progress::Progress() : start_(Clock::now()), lastShown_(start_) {}

// On a terminal the line is rewritten in place; elsewhere (a log, a pipe)
// a plain line is written once a second.
void Progress::Update(const std::string& text) {
  last_ = text;
  Clock::time_point now = Clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  if (!shown_) terminal_ = platform::ErrorStreamIsTerminal();
  auto pause = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(1000);
  if (shown_ && now - lastShown_ < pause) return;
  if (terminal_) {
    std::fprintf(stderr, "\rnvx-wad: %s\033[K", text.c_str());
  } else {
    std::fprintf(stderr, "nvx-wad: %s\n", text.c_str());
  }
  std::fflush(stderr);
  shown_ = true;
  lastShown_ = now;
}

void Progress::Finish() {
  if (!shown_) return;
  if (terminal_) std::fprintf(stderr, "\rnvx-wad: %s\033[K\n", last_.c_str());
  shown_ = false;
}

}  // namespace nvx::wadtool
