#pragma once
// The last presented client-area frame of every top-level window, kept by
// the display back-ends so that a window can be shown again after an
// expose and written to a picture file. A back-end that shows nothing only
// counts the frames: their pixels stay with the window, and a reader gets
// a copy of them from there.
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

  // Copies the pixels of the last presented frame of a window; false when it
  // has none. Called without the store's lock, maybe on another thread than
  // the window's.
  using Fetch = bool (*)(WindowHandle window, Bitmap& out);

  // Copies the dirty part of the surface (all of it when the size changed).
  void Store(WindowHandle window, const Bitmap& surface, const Rect& dirty);
  // Counts a presented frame and keeps no pixels: readers get them by fetch.
  void StoreWithout(WindowHandle window, Fetch fetch);
  // False when the window never presented a frame.
  bool Copy(WindowHandle window, Bitmap& out) const;
  // Hands the stored frame to `use` under the store's lock, without a copy
  // (a fetched one for a frame stored without pixels); false when the window
  // never presented a frame.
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
    Fetch fetch = nullptr;  // set: the pixels are not kept here
  };

  mutable std::mutex lock_;  // protects frames_
  std::map<WindowHandle, Frame> frames_;
};

}  // namespace nvx::platform
