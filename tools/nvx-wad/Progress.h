#pragma once
// A progress line on standard error, shown only once an operation has run
// for more than a second, and refreshed a few times a second.
#include <chrono>
#include <string>

namespace nvx::wadtool {

class Progress {
 public:
  Progress();
  ~Progress() { Finish(); }
  void Update(const std::string& text);
  void Finish();
  // Whether the operation has run long enough for the line to show.
  bool Visible() const { return Clock::now() - start_ >= std::chrono::seconds(1); }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  Clock::time_point lastShown_;
  bool terminal_ = false;  // Asked when the line first shows.
  bool shown_ = false;
  std::string last_;
};

}  // namespace nvx::wadtool
