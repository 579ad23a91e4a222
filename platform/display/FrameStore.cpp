#include "platform/display/FrameStore.h"

#include <algorithm>
#include <cstring>

namespace nvx::platform {

FrameStore& FrameStore::Instance() {
  static FrameStore* store = new FrameStore;  // outlives every back-end
  return *store;
}

void FrameStore::Store(WindowHandle window, const Bitmap& surface, const Rect& dirty) {
  std::lock_guard<std::mutex> guard(lock_);
  Frame& frame = frames_[window];
  ++frame.serial;
  if (frame.pixels.width != surface.width || frame.pixels.height != surface.height) {
    frame.pixels = surface;
    return;
  }
  Rect area = dirty.Intersect(Rect{0, 0, surface.width, surface.height});
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(frame.pixels.Row(y) + area.left, surface.Row(y) + area.left, size_t(area.Width()) * 4);
  }
}

bool FrameStore::Copy(WindowHandle window, Bitmap& out) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = frames_.find(window);
  if (it == frames_.end()) return false;
  out = it->second.pixels;
  return true;
}

bool FrameStore::Visit(WindowHandle window, const std::function<void(const Bitmap&)>& use) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = frames_.find(window);
  if (it == frames_.end()) return false;
  use(it->second.pixels);
  return true;
}

bool FrameStore::CountUnchanged(WindowHandle window) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = frames_.find(window);
  if (it == frames_.end()) return false;
  ++it->second.serial;
  return true;
}

void FrameStore::Forget(WindowHandle window) {
  std::lock_guard<std::mutex> guard(lock_);
  frames_.erase(window);
}

unsigned FrameStore::Serial(WindowHandle window) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = frames_.find(window);
  return it == frames_.end() ? 0 : it->second.serial;
}

}  // namespace nvx::platform
