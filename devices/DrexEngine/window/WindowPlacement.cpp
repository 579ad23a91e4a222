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
  return {along(c.right + gap, c.top, true), along(c.left, c.bottom + gap, false), along(c.left - gap - w, c.top, true),
          along(c.left, c.top - gap - h, false)};
}

// Every place on the desktop where an edge of the window meets an edge of
// the console, of the program handler window or of the desktop: the overlap
// with a rectangle changes its slope only at such places, so the least
// overlap is found among them.
std::vector<Rect> Grid(const PlacementInput& in) {
  const int w = in.width, h = in.height, gap = kPlacementGap;
  std::vector<int> xs{in.desktop.left, in.desktop.right - w};
  std::vector<int> ys{in.desktop.top, in.desktop.bottom - h};
  for (const Rect* r : {&in.console, &in.programs}) {
    if (r->IsEmpty()) continue;
    for (int x : {r->left, r->right, r->left - w, r->right - w, r->right + gap, r->left - gap - w}) xs.push_back(x);
    for (int y : {r->top, r->bottom, r->top - h, r->bottom - h, r->bottom + gap, r->top - gap - h}) ys.push_back(y);
  }
  std::vector<Rect> places;
  for (int x : xs)
    for (int y : ys) places.push_back(Clamp(Rect::FromSize(x, y, w, h), in.desktop));
  return places;
}

bool ClearOfConsole(const Rect& r, const PlacementInput& in) {
  return Inside(r, in.desktop) && Overlap(r, in.console) == 0;
}

}  // namespace

bool FitsClearOfConsole(const PlacementInput& in) {
  if (in.console.IsEmpty()) return true;
  for (const std::vector<Rect>& places : {Candidates(in), Grid(in)})
    for (const Rect& r : places)
      if (ClearOfConsole(r, in)) return true;
  return false;
}

Point PlaceEngineWindow(const PlacementInput& in) {
  const Rect last = Rect::FromSize(in.last.x, in.last.y, in.width, in.height);
  if (in.hasLast && Inside(last, in.desktop) && Overlap(last, in.console) == 0) return {last.left, last.top};
  if (in.console.IsEmpty()) {
    Rect r = Clamp(Rect::FromSize(in.desktop.left + 40, in.desktop.top + 40, in.width, in.height), in.desktop);
    return {r.left, r.top};
  }
  // Beside the console where that is clear of both kernel windows, else
  // anywhere clear of both, else beside the console clear of it, else
  // anywhere clear of it; with no such place, the place that covers the
  // least of the console, then of the program handler window.
  const std::vector<Rect> sides = Candidates(in);
  const std::vector<Rect> grid = Grid(in);
  for (bool clearOfPrograms : {true, false})
    for (const std::vector<Rect>* places : {&sides, &grid})
      for (const Rect& r : *places)
        if (ClearOfConsole(r, in) && (!clearOfPrograms || Overlap(r, in.programs) == 0)) return {r.left, r.top};
  std::vector<Rect> places;
  for (const Rect& side : sides) places.push_back(Clamp(side, in.desktop));
  places.insert(places.end(), grid.begin(), grid.end());
  Rect best;
  long long least = LLONG_MAX, leastPrograms = LLONG_MAX;
  for (const Rect& r : places) {
    long long covered = Overlap(r, in.console), coveredPrograms = Overlap(r, in.programs);
    if (covered < least || (covered == least && coveredPrograms < leastPrograms))
      least = covered, leastPrograms = coveredPrograms, best = r;
  }
  return {best.left, best.top};
}

}  // namespace nvx::drex
