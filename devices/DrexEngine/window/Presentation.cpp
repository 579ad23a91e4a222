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

void DrawCursor(platform::Bitmap& target, const CursorImage& cursor, int x, int y) {
  const TextureLevel& image = cursor.pixels;
  for (int row = 0; row < image.height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height) continue;
    for (int col = 0; col < image.width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= target.width) continue;
      const uint32_t texel = image.At(col, row);
      uint32_t& dst = target.Row(ty)[tx];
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
  std::swap(shown_, finished);
  lastClientCall_ = Clock::now();
}

void Presentation::Resize(int width, int height) {
  std::lock_guard guard(lock_);
  shown_ = platform::Bitmap(width, height, 0);
}

void Presentation::SetCursor(CursorImage cursor) {
  std::lock_guard guard(lock_);
  cursor_ = std::move(cursor);
}

void Presentation::SetCursorPos(int x, int y, bool fromClient) {
  std::lock_guard guard(lock_);
  cursorX_ = x;
  cursorY_ = y;
  if (fromClient) lastClientCall_ = Clock::now();
}

bool Presentation::ClientIsIdle() const {
  std::lock_guard guard(lock_);
  return Clock::now() - lastClientCall_ > kIdleAfter;
}

void Presentation::ComposeInto(platform::Bitmap& target) const {
  std::lock_guard guard(lock_);
  const int width = std::min(target.width, shown_.width);
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.Row(y);
    if (y < shown_.height) std::memcpy(row, shown_.Row(y), size_t(width) * 4);
    std::fill(row + (y < shown_.height ? width : 0), row + target.width, 0u);
  }
  if (cursor_.visible) DrawCursor(target, cursor_, cursorX_ - cursor_.hotX, cursorY_ - cursor_.hotY);
}

}  // namespace nvx::drex
