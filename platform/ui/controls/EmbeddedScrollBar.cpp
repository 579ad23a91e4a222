/*
 * Turns mouse presses, thumb drags and timer ticks into the line a control should put on top. Each
 * call brings the control's current line figures, which Sync copies into the model before any hit
 * test, drag or paint. Press records the pressed part, on which DragTo and Repeat depend until
 * Release clears it. Returned steps are not limited to the valid range, so the caller must clamp
 * them.
 */
#include "platform/ui/controls/EmbeddedScrollBar.h"

#include <algorithm>

#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 60;

}  // namespace

// With a client from 0 to 200 the strip is 184 to 200 and Beside gives 0 to 184. A client narrower
// than the bar goes wholly to the strip.
Rect EmbeddedScrollBar::Strip(const Rect& client) {
  return Rect{std::max(client.left, client.right - kWidth), client.top, client.right, client.bottom};
}

Rect EmbeddedScrollBar::Beside(const Rect& client) {
  return Rect{client.left, client.top, std::max(client.left, client.right - kWidth), client.bottom};
}

void EmbeddedScrollBar::Sync(const ScrollLines& lines) {
  ScrollInfo info;
  // The maximum is the last line's index, so 50 lines give 49.
  info.max = std::max(0, lines.count - 1);
  info.page = lines.page;
  info.pos = lines.top;
  model_.SetInfo(sif::kRange | sif::kPage | sif::kPos, info);
}

int EmbeddedScrollBar::Step(const ScrollLines& lines) const {
  switch (pressed_) {
    case ScrollPart::LineUp: return lines.top - 1;
    case ScrollPart::LineDown: return lines.top + 1;
    case ScrollPart::PageUp: return lines.top - lines.page;
    case ScrollPart::PageDown: return lines.top + lines.page;
    default: return lines.top;
  }
}

int EmbeddedScrollBar::Press(WindowHandle w, const Rect& strip, int x, int y, const ScrollLines& lines) {
  Sync(lines);
  pressed_ = model_.HitTest(strip, x, y);
  if (pressed_ == ScrollPart::None) return lines.top;
  SetCapture(w);
  InvalidateRect(w, &strip, false);
  if (pressed_ == ScrollPart::Thumb) {
    grab_ = y - model_.PartRect(strip, ScrollPart::Thumb).top;
    return lines.top;
  }
  // The first wait is longer, so a short click makes one step. Repeat then sets the same timer to
  // the shorter interval.
  SetTimer(w, kRepeatTimer, kFirstRepeatMs);
  return Step(lines);
}

int EmbeddedScrollBar::DragTo(const Rect& strip, int y, const ScrollLines& lines) {
  Sync(lines);
  // The model wants the thumb's offset from the end of the upper arrow. A strip 16 wide and 200
  // high has arrows of 16; one only 20 high has arrows of 10.
  int arrow = std::min(strip.Width(), strip.Height() / 2);
  return model_.PosFromThumbOffset(strip, y - grab_ - arrow);
}

int EmbeddedScrollBar::Repeat(WindowHandle w, const ScrollLines& lines) {
  if (pressed_ == ScrollPart::None || pressed_ == ScrollPart::Thumb) return lines.top;
  SetTimer(w, kRepeatTimer, kRepeatMs);
  return Step(lines);
}

void EmbeddedScrollBar::Release(WindowHandle w, const Rect& strip) {
  if (pressed_ == ScrollPart::None) return;
  // Cleared before the capture is given up, so a nested call to Release returns at once.
  pressed_ = ScrollPart::None;
  KillTimer(w, kRepeatTimer);
  if (GetCapture() == w) ReleaseCapture();
  InvalidateRect(w, &strip, false);
}

void EmbeddedScrollBar::Paint(Canvas& c, const Rect& strip, bool enabled, const ScrollLines& lines) {
  Sync(lines);
  model_.Paint(c, strip, enabled, pressed_);
}

}  // namespace nvx::platform
