#pragma once
// What the engine's window shows: the last finished frame and the engine's
// cursor on top of it. The render thread hands frames over; the window
// thread composes them into the window. Every member is guarded by lock.
#include <chrono>
#include <mutex>
#include <vector>

#include "devices/DrexEngine/render/PixelRect.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::drex {

// The cursor's own pixels, 0xAARRGGBB, copied so that the window never
// reads a freed sprite.
struct CursorPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows from the top

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct CursorImage {
  CursorPixels pixels;
  bool alphaBlending = true;
  int hotX = 0;
  int hotY = 0;
  bool visible = true;
};

// The arrow the engine shows until a client chooses a cursor sprite.
CursorImage DefaultCursor();

class Presentation {
 public:
  // The frame on show has no pixels until the first swap: it is black.
  explicit Presentation(int width, int height) : cursor_(DefaultCursor()), width_(width), height_(height) {}

  // Swaps the finished frame in; the caller gets the frame shown before.
  void Swap(platform::Bitmap& finished);
  // A frame that changed nothing on show: the client is still busy.
  void NoteClientFrame();
  // Copies the area of the frame on show into a buffer of the same size.
  void CopyShown(const PixelRect& area, platform::Bitmap& into) const;
  void Resize(int width, int height);
  // These return the screen area whose look changed (empty: none).
  PixelRect SetCursor(CursorImage cursor);
  // Client coordinates of the screen; fromClient marks positions set by the
  // engine's user, so that the window only moves the cursor itself while no
  // client has drawn for a while.
  PixelRect SetCursorPos(int x, int y, bool fromClient);
  bool ClientIsIdle() const;
  // The frame with the cursor drawn on it, cut or padded to the target.
  void ComposeInto(platform::Bitmap& target) const;
  // The frame on show with the cursor drawn on it, as large as the screen.
  platform::Bitmap Picture() const;
  // The same for the part of the target inside area only.
  void ComposeInto(platform::Bitmap& target, const PixelRect& area) const;

 private:
  using Clock = std::chrono::steady_clock;
  PixelRect CursorArea() const;  // lock held
  mutable std::mutex lock_;
  platform::Bitmap shown_;
  CursorImage cursor_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  Clock::time_point lastClientCall_{};
  int width_ = 0;  // the screen's size, also before the first frame
  int height_ = 0;
};

}  // namespace nvx::drex
