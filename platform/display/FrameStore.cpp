/*
 * Keeps one entry per window under a single mutex, holding either the frame's pixels or a fetch
 * function that supplies them on demand. Each Store, StoreWithout or CountUnchanged raises the
 * entry's serial, and Copy and Visit pick their path by whether fetch is set. Forget drops the
 * entry, so a later frame counts from 1 again.
 */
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
  frame.fetch = nullptr;
  // A new entry, or one emptied by StoreWithout, has no pixels to patch, so the size mismatch
  // forces a full copy whatever dirty says.
  if (frame.pixels.width != surface.width || frame.pixels.height != surface.height) {
    frame.pixels = surface;
    return;
  }
  // Clipping keeps the row copies inside both bitmaps: a dirty span of 90 to 120 on a surface 100
  // wide copies 10 pixels, 40 bytes.
  Rect area = dirty.Intersect(Rect{0, 0, surface.width, surface.height});
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(frame.pixels.Row(y) + area.left, surface.Row(y) + area.left, size_t(area.Width()) * 4);
  }
}

void FrameStore::StoreWithout(WindowHandle window, Fetch fetch) {
  std::lock_guard<std::mutex> guard(lock_);
  Frame& frame = frames_[window];
  ++frame.serial;
  frame.fetch = fetch;
  frame.pixels = Bitmap();
}

bool FrameStore::Copy(WindowHandle window, Bitmap& out) const {
  Fetch fetch = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = frames_.find(window);
    if (it == frames_.end()) return false;
    if (!it->second.fetch) {
      out = it->second.pixels;
      return true;
    }
    fetch = it->second.fetch;
  }
  return fetch(window, out);  // unlocked: the window's thread stores while it presents
}

bool FrameStore::Visit(WindowHandle window, const std::function<void(const Bitmap&)>& use) const {
  Fetch fetch = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = frames_.find(window);
    if (it == frames_.end()) return false;
    if (!it->second.fetch) {
      // The mutex is not recursive, so the callback must not call back into the store.
      use(it->second.pixels);
      return true;
    }
    fetch = it->second.fetch;
  }
  Bitmap fetched;
  if (!fetch(window, fetched)) return false;
  use(fetched);
  return true;
}

bool FrameStore::CountUnchanged(WindowHandle window) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = frames_.find(window);
  // Using find rather than indexing avoids creating an entry for a window that has no frame.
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
