#pragma once
// The last presented client-area frame of every top-level window, kept by
// the display back-ends so that a window can be shown again after an
// expose and written to a picture file.
#include <functional>
#include <map>
#include <mutex>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Rect.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

class FrameStore {
 public:
  static FrameStore& Instance();

  // Copies the dirty part of the surface (all of it when the size changed).
  void Store(WindowHandle window, const Bitmap& surface, const Rect& dirty);
  // False when the window never presented a frame.
  bool Copy(WindowHandle window, Bitmap& out) const;
  // Hands the stored frame to `use` under the store's lock, without a copy;
  // false when the window never presented a frame.
  bool Visit(WindowHandle window, const std::function<void(const Bitmap&)>& use) const;
  void Forget(WindowHandle window);
  // Counts a frame shown unchanged, as a Store with nothing dirty would;
  // false when the window never presented a frame.
  bool CountUnchanged(WindowHandle window);
  // Serial number of the window's last presented frame (0: none).
  unsigned Serial(WindowHandle window) const;

 private:
  struct Frame {
    Bitmap pixels;
    unsigned serial = 0;
  };
  mutable std::mutex lock_;  // protects frames_
  std::map<WindowHandle, Frame> frames_;
};

}  // namespace nvx::platform
