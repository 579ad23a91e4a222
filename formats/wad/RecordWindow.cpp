#include "formats/wad/RecordWindow.h"

#include <climits>
#include <cstring>

namespace nvx::wad {

RecordWindow::Result RecordWindow::ReadAt(uint64_t offset, void* bytes, uint32_t count) {
  bool inside = offset >= start_ && offset + count <= start_ + window_.size();
  if (!inside) {
    if (offset > INT_MAX || !fs_->Seek(file_, static_cast<int>(offset))) return Result::Unreachable;
    window_.resize(kWindowSize);
    int got = fs_->Read(file_, window_.data(), static_cast<int>(kWindowSize));
    window_.resize(got > 0 ? static_cast<size_t>(got) : 0);
    start_ = offset;
    if (window_.size() < count) return Result::Short;
  }
  std::memcpy(bytes, window_.data() + (offset - start_), count);
  return Result::Read;
}

}  // namespace nvx::wad
