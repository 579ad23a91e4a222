/*
 * Keeps a scroll bar's range, page and position consistent and converts between positions and
 * pixels. Changes pass through SetPos, which clamps to MaxPos and resets the track position,
 * except for SetTrack during a drag. PartRect lays out the parts from TrackLength, ThumbLength and
 * ThumbOffset, and both HitTest and Paint use it, so what is drawn is what the mouse hits.
 */
#include "platform/ui/controls/ScrollBarModel.h"

#include <algorithm>

#include "platform/canvas/SystemColors.h"

namespace nvx::platform {
namespace {

constexpr int kMinThumb = 8;

// Draws four lines that widen from the tip. Forward puts the tip at +1 and the base at -2 from the
// centre, backward the tip at -2 and the base at +1.
void Arrow(Canvas& c, const Rect& r, bool vertical, bool forward, uint32_t color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    int d = forward ? 1 - i : i - 2;
    if (vertical) c.HLine(cx - i, cx + i + 1, cy + d, color);
    else c.VLine(cx + d, cy - i, cy + i + 1, color);
  }
}

}  // namespace

int RequestForPart(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return kScrollLineUp;
    case ScrollPart::LineDown: return kScrollLineDown;
    case ScrollPart::PageUp: return kScrollPageUp;
    case ScrollPart::PageDown: return kScrollPageDown;
    // The thumb has no request of its own here; ScrollBar sends the track and position requests
    // for it directly.
    default: return kScrollEnd;
  }
}

// Range and page are stored before the position, because SetPos clamps against both. Without the
// position bit the old position is clamped again, and a maximum below the minimum is raised to it.
void ScrollBarModel::SetInfo(uint32_t mask, const ScrollInfo& in) {
  if (mask & sif::kRange) {
    info_.min = in.min;
    info_.max = std::max(in.min, in.max);
  }
  if (mask & sif::kPage) info_.page = std::max(0, in.page);
  if (mask & sif::kDisableNoScroll) disableNoScroll_ = true;
  SetPos((mask & sif::kPos) ? in.pos : info_.pos);
}

// The last page ends at the maximum: range 0 to 100 with page 10 gives 91. Page 0 counts as 1 and
// gives 100.
int ScrollBarModel::MaxPos() const {
  int page = std::max(info_.page, 1);
  return std::max(info_.min, info_.max - page + 1);
}

void ScrollBarModel::SetPos(int pos) {
  info_.pos = std::clamp(pos, info_.min, MaxPos());
  info_.trackPos = info_.pos;
}

// A page covering the whole range leaves nothing to scroll: for 0 to 100 that is a page of 101 or
// more.
bool ScrollBarModel::CanScroll() const {
  int range = info_.max - info_.min + 1;
  return info_.max > info_.min && (info_.page == 0 || info_.page < range);
}

int ScrollBarModel::TrackLength(const Rect& r) const { return std::max(0, Length(r) - 2 * Thickness(r)); }

// The thumb takes the page's share of the track: a bar 16 by 200 has a track of 168, so page 10 of
// 101 gives 16 pixels. Without a page it is as long as the bar is thick.
int ScrollBarModel::ThumbLength(const Rect& r) const {
  int track = TrackLength(r);
  int range = info_.max - info_.min + 1;
  if (range <= 0) return track;
  int len = info_.page > 0 ? int(int64_t(track) * info_.page / range) : Thickness(r);
  // On a track shorter than kMinThumb the lower bound drops to the track's length, as std::clamp
  // needs its bounds in order.
  return std::clamp(len, std::min(kMinThumb, track), track);
}

int ScrollBarModel::ThumbOffset(const Rect& r, int pos) const {
  int span = TrackLength(r) - ThumbLength(r);
  int posSpan = MaxPos() - info_.min;
  if (span <= 0 || posSpan <= 0) return 0;
  // Widened to 64 bits so the product cannot overflow an int. In a span of 152 pixels, position 45
  // of 0 to 91 lies at 75.
  return int(int64_t(pos - info_.min) * span / posSpan);
}

// The inverse of ThumbOffset, rounded to the nearest position by adding half the span: offset 75
// of 152 gives (75 * 91 + 76) / 152 = 45.
int ScrollBarModel::PosFromThumbOffset(const Rect& r, int offset) const {
  int span = TrackLength(r) - ThumbLength(r);
  int posSpan = MaxPos() - info_.min;
  if (span <= 0) return info_.min;
  offset = std::clamp(offset, 0, span);
  return info_.min + int((int64_t(offset) * posSpan + span / 2) / span);
}

Rect ScrollBarModel::PartRect(const Rect& r, ScrollPart part) const {
  int t = Thickness(r), len = Length(r);
  // On a bar too short for two square buttons each takes half, and the track and thumb shrink to
  // nothing.
  int a = std::min(t, len / 2);
  auto span = [&](int from, int to) {
    return vertical_ ? Rect{r.left, r.top + from, r.right, r.top + to}
                     : Rect{r.left + from, r.top, r.left + to, r.bottom};
  };
  // Placed by the track position, not the set one, so the thumb follows a drag.
  int thumbStart = a + ThumbOffset(r, info_.trackPos), thumbEnd = thumbStart + ThumbLength(r);
  switch (part) {
    case ScrollPart::LineUp: return span(0, a);
    case ScrollPart::LineDown: return span(len - a, len);
    case ScrollPart::PageUp: return span(a, thumbStart);
    case ScrollPart::Thumb: return span(thumbStart, thumbEnd);
    case ScrollPart::PageDown: return span(thumbEnd, len - a);
    default: return Rect{};
  }
}

ScrollPart ScrollBarModel::HitTest(const Rect& r, int x, int y) const {
  if (!r.Contains(x, y)) return ScrollPart::None;
  for (ScrollPart p : {ScrollPart::LineUp, ScrollPart::LineDown})
    if (PartRect(r, p).Contains(x, y)) return p;
  // The arrows are still reported on a bar that cannot scroll; the track and thumb are not.
  if (!CanScroll()) return ScrollPart::None;
  for (ScrollPart p : {ScrollPart::Thumb, ScrollPart::PageUp, ScrollPart::PageDown})
    if (PartRect(r, p).Contains(x, y)) return p;
  return ScrollPart::None;
}

void ScrollBarModel::Paint(Canvas& c, const Rect& r, bool enabled, ScrollPart pressed) const {
  bool active = enabled && CanScroll();
  c.FillRect(r, GetSystemColor(SystemColor::ScrollBar));
  for (ScrollPart p : {ScrollPart::LineUp, ScrollPart::LineDown}) {
    Rect b = PartRect(r, p);
    c.FillRect(b, GetSystemColor(SystemColor::ButtonFace));
    // The comma expressions draw the button's border and then yield the rectangle for its arrow,
    // shifted by one pixel when pressed.
    Rect inner = pressed == p ? (c.FrameRect(b, GetSystemColor(SystemColor::ButtonShadow)), b.Offset(1, 1))
                              : (c.DrawEdge(b, Edge::Raised), b);
    uint32_t color = active ? GetSystemColor(SystemColor::ButtonText) : GetSystemColor(SystemColor::GrayText);
    Arrow(c, inner, vertical_, p == ScrollPart::LineDown, color);
  }
  if (!active) return;
  if (pressed == ScrollPart::PageUp || pressed == ScrollPart::PageDown)
    c.FillRect(PartRect(r, pressed), GetSystemColor(SystemColor::ButtonShadow));
  Rect thumb = PartRect(r, ScrollPart::Thumb);
  c.FillRect(thumb, GetSystemColor(SystemColor::ButtonFace));
  c.DrawEdge(thumb, Edge::Raised);
}

}  // namespace nvx::platform
