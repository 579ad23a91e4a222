#include "tools/nvx-wad/Progress.h"

#include <cstdio>

namespace nvx::wadtool {

Progress::Progress() : start_(Clock::now()), lastShown_(start_) {}

void Progress::Update(const std::string& text) {
  last_ = text;
  Clock::time_point now = Clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  if (shown_ && now - lastShown_ < std::chrono::milliseconds(250)) return;
  std::fprintf(stderr, "\rnvx-wad: %s\033[K", text.c_str());
  std::fflush(stderr);
  shown_ = true;
  lastShown_ = now;
}

void Progress::Finish() {
  if (!shown_) return;
  std::fprintf(stderr, "\rnvx-wad: %s\033[K\n", last_.c_str());
  shown_ = false;
}

}  // namespace nvx::wadtool
