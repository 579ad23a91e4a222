#include "devices/DrexEngine/window/WindowPlacement.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace nvx::drex {
namespace {

using platform::Point;
using platform::Rect;

long long Overlap(const Rect& a, const Rect& b) {
  if (a.IsEmpty() || b.IsEmpty()) return 0;
  Rect both = a.Intersect(b);
  return both.IsEmpty() ? 0 : static_cast<long long>(both.Width()) * both.Height();
}

bool Inside(const Rect& r, const Rect& desktop) {
  return r.left >= desktop.left && r.top >= desktop.top && r.right <= desktop.right && r.bottom <= desktop.bottom;
}

// The rectangle moved the least way onto the desktop (its top-left corner
// wins where it is larger than the desktop).
Rect Clamp(const Rect& r, const Rect& desktop) {
  int x = std::max(desktop.left, std::min(r.left, desktop.right - r.Width()));
  int y = std::max(desktop.top, std::min(r.top, desktop.bottom - r.Height()));
  return Rect::FromSize(x, y, r.Width(), r.Height());
}

// Beside the console, each side with the window slid along it onto the desktop where it can be.
std::vector<Rect> Candidates(const PlacementInput& in) {
  const Rect& c = in.console;
  const int w = in.width, h = in.height, gap = kPlacementGap;
  const auto along = [&](int x, int y, bool vertical) {
    Rect r = Rect::FromSize(x, y, w, h);
    Rect slid = Clamp(r, in.desktop);
    return vertical ? Rect::FromSize(x, slid.top, w, h) : Rect::FromSize(slid.left, y, w, h);
  };
  return {along(c.right + gap, c.top, true), along(c.left, c.bottom + gap, false),
          along(c.left - gap - w, c.top, true), along(c.left, c.top - gap - h, false)};
}

}  // namespace

Point PlaceEngineWindow(const PlacementInput& in) {
  const Rect last = Rect::FromSize(in.last.x, in.last.y, in.width, in.height);
  if (in.hasLast && Inside(last, in.desktop) && Overlap(last, in.console) == 0) return {last.left, last.top};
  if (in.console.IsEmpty()) {
    Rect r = Clamp(Rect::FromSize(in.desktop.left + 40, in.desktop.top + 40, in.width, in.height), in.desktop);
    return {r.left, r.top};
  }
  const std::vector<Rect> candidates = Candidates(in);
  for (const Rect& r : candidates)
    if (Inside(r, in.desktop) && Overlap(r, in.console) == 0 && Overlap(r, in.programs) == 0) return {r.left, r.top};
  for (const Rect& r : candidates)
    if (Inside(r, in.desktop) && Overlap(r, in.console) == 0) return {r.left, r.top};
  // No side has room: on the desktop, on the side that covers the least of the console.
  Rect best;
  long long least = LLONG_MAX;
  for (const Rect& candidate : candidates) {
    Rect r = Clamp(candidate, in.desktop);
    long long covered = Overlap(r, in.console);
    if (covered < least) least = covered, best = r;
  }
  return {best.left, best.top};
}

}  // namespace nvx::drex
