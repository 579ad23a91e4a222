/*
 * Copies records out of a buffered stretch of the file and refills it from the requested offset
 * when a record does not lie wholly inside.
 */
#include "formats/wad/RecordWindow.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace nvx::wad {

RecordWindow::Result RecordWindow::ReadAt(uint64_t offset, void* bytes, uint32_t count) {
  bool inside = offset >= start_ && offset + count <= start_ + held_;
  if (!inside) {
    if (offset > INT_MAX || !fs_->Seek(file_, static_cast<int>(offset))) return Result::Unreachable;
    if (!window_) window_.reset(new uint8_t[kWindowSize]);
    // A miss at most next_ bytes past the held ones doubles the window, from 512 to 1024 and on up
    // to 65536; other misses return to 512.
    const bool goesOn = held_ > 0 && offset >= start_ && offset - start_ <= held_ + next_;
    next_ = goesOn ? std::min(next_ * 2, kWindowSize) : kFirstWindow;
    const uint32_t want = std::min(std::max(next_, count), kWindowSize);
    int got = fs_->Read(file_, window_.get(), static_cast<int>(want));
    held_ = got > 0 ? static_cast<size_t>(got) : 0;
    start_ = offset;
    if (held_ < count) return Result::Short;
  }
  std::memcpy(bytes, window_.get() + (offset - start_), count);
  return Result::Read;
}

}  // namespace nvx::wad
