/*
 * Keeps the last finished frame and the cursor, and composes them into a target bitmap on request.
 * The client's side swaps in frames and moves the cursor, while the window thread composes; lock_
 * guards the state they share. Changing the cursor returns the area to repaint, and the time of
 * the last client call decides whether the mouse may move the cursor itself. Areas are PixelRects
 * whose last row and column are included.
 */
#include "devices/DrexEngine/window/Presentation.h"

#include <algorithm>
#include <cstring>

#include "devices/DrexEngine/render/Blend.h"

namespace nvx::drex {
namespace {

constexpr auto kIdleAfter = std::chrono::milliseconds(250);

// A 12 x 19 arrow, '#' black outline, '.' white inside.
constexpr const char* kArrow[] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ", "#.....#     ",
    "#......#    ", "#.......#   ", "#........#  ", "#.........# ", "#......#####", "#...#..#    ", "#..# #..#   ",
    "#.#  #..#   ", "##    #..#  ", "#     #..#  ", "       #..# ", "        ##  ",
};

// Clipping to area as well as to the target matters for blending: only pixels in area have just
// been given a fresh background, and elsewhere the cursor would be blended over itself.
void DrawCursor(platform::Bitmap& target, const CursorImage& cursor, int x, int y, const PixelRect& area) {
  const CursorPixels& image = cursor.pixels;
  for (int row = 0; row < image.height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height || ty < area.y1 || ty > area.y2) continue;
    for (int col = 0; col < image.width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= target.width || tx < area.x1 || tx > area.x2) continue;
      const uint32_t texel = image.At(col, row);
      uint32_t& dst = target.Row(ty)[tx];
      // Without blending the alpha byte is dropped and the texel replaces the pixel, so even a
      // texel of 0 draws black.
      dst = cursor.alphaBlending ? BlendPixel(dst, texel, texel >> 24) : texel & 0xFFFFFF;
    }
  }
}

}  // namespace

CursorImage DefaultCursor() {
  CursorImage cursor;
  cursor.pixels.width = 12;
  cursor.pixels.height = 19;
  for (const char* row : kArrow) {
    for (int x = 0; x < 12; ++x)
      cursor.pixels.pixels.push_back(row[x] == '#' ? 0xFF000000u : row[x] == '.' ? 0xFFFFFFFFu : 0u);
  }
  return cursor;
}

void Presentation::Swap(platform::Bitmap& finished) {
  std::lock_guard guard(lock_);
  // Exchanges the bitmaps without copying pixels; the caller gets the previously shown picture
  // back in finished.
  std::swap(shown_, finished);
  lastClientCall_ = Clock::now();
}

void Presentation::NoteClientFrame() {
  std::lock_guard guard(lock_);
  lastClientCall_ = Clock::now();
}

void Presentation::CopyShown(const PixelRect& area, platform::Bitmap& into) const {
  std::lock_guard guard(lock_);
  const bool black = shown_.pixels.empty();
  // A target of another size than the frame is left untouched. With no frame since Resize, any
  // size is accepted and filled with black.
  if (!black && (into.width != shown_.width || into.height != shown_.height)) return;
  const PixelRect r = area.Intersect({0, 0, into.width - 1, into.height - 1});
  if (r.Empty()) return;
  for (int y = r.y1; y <= r.y2; ++y) {
    if (black) std::fill(into.Row(y) + r.x1, into.Row(y) + r.x2 + 1, 0u);
    else std::memcpy(into.Row(y) + r.x1, shown_.Row(y) + r.x1, size_t(r.Width()) * 4);
  }
}

void Presentation::Resize(int width, int height) {
  std::lock_guard guard(lock_);
  // Dropping the frame makes CopyShown and ComposeInto deliver black until the next Swap.
  shown_ = platform::Bitmap();
  width_ = width;
  height_ = height;
}

// Takes no lock itself; its callers hold lock_. A 12 x 19 cursor at 100, 50 with its hot spot at
// 0, 0 covers 100, 50 to 111, 68.
PixelRect Presentation::CursorArea() const {
  if (!cursor_.visible || cursor_.pixels.width <= 0 || cursor_.pixels.height <= 0) return {};
  const int x = cursorX_ - cursor_.hotX, y = cursorY_ - cursor_.hotY;
  return {x, y, x + cursor_.pixels.width - 1, y + cursor_.pixels.height - 1};
}

PixelRect Presentation::SetCursor(CursorImage cursor) {
  std::lock_guard guard(lock_);
  const PixelRect before = CursorArea();
  cursor_ = std::move(cursor);
  // Joins the old and new areas, so that repainting the result also erases the old cursor.
  return before.Union(CursorArea());
}

PixelRect Presentation::SetCursorPos(int x, int y, bool fromClient) {
  std::lock_guard guard(lock_);
  // Noted before the early return, so a client that repeats the same position still counts as
  // active.
  if (fromClient) lastClientCall_ = Clock::now();
  if (x == cursorX_ && y == cursorY_) return {};
  const PixelRect before = CursorArea();
  cursorX_ = x;
  cursorY_ = y;
  return before.Union(CursorArea());
}

bool Presentation::ClientIsIdle() const {
  std::lock_guard guard(lock_);
  return Clock::now() - lastClientCall_ > kIdleAfter;
}

void Presentation::ComposeInto(platform::Bitmap& target) const {
  ComposeInto(target, {0, 0, target.width - 1, target.height - 1});
}

platform::Bitmap Presentation::Picture() const {
  platform::Bitmap picture;
  {
    // The lock is released before ComposeInto, which takes it again. If a Resize comes in between,
    // the picture keeps the earlier size and composing clips to it.
    std::lock_guard guard(lock_);
    picture = platform::Bitmap(width_, height_, 0);
  }
  ComposeInto(picture);
  return picture;
}

void Presentation::ComposeInto(platform::Bitmap& target, const PixelRect& area) const {
  std::lock_guard guard(lock_);
  const PixelRect r = area.Intersect({0, 0, target.width - 1, target.height - 1});
  if (r.Empty()) return;
  // Outside the frame (a window larger than the screen) the target is black.
  const int copyEnd = std::min(r.x2 + 1, shown_.width);
  for (int y = r.y1; y <= r.y2; ++y) {
    uint32_t* row = target.Row(y);
    int x = r.x1;
    // For a target 1000 wide and a frame 800 wide, 800 pixels are copied and 200 filled black. If
    // the area starts at 900, copyEnd is not beyond x; without this test the negative count would
    // turn into a huge size.
    if (y < shown_.height && copyEnd > x) {
      std::memcpy(row + x, shown_.Row(y) + x, size_t(copyEnd - x) * 4);
      x = copyEnd;
    }
    std::fill(row + x, row + r.x2 + 1, 0u);
  }
  // Drawn last, over the fresh background, and clipped to the same area.
  if (cursor_.visible) DrawCursor(target, cursor_, cursorX_ - cursor_.hotX, cursorY_ - cursor_.hotY, r);
}

}  // namespace nvx::drex
