#pragma once
// Where the engine window opens: where the user left it last, when that is
// on the desktop and clear of the console; else beside the console (right
// of it, below it, left of it, above it, in that order) or, where no side
// has room, anywhere on the desktop, clear of the program handler window
// too where there is room for that; on a desktop with no place clear of
// the console, the place that covers the least of it.
#include "platform/canvas/Rect.h"

namespace nvx::drex {

struct PlacementInput {
  platform::Rect desktop;
  platform::Rect console;   // empty: there is none
  platform::Rect programs;  // the program handler window; empty: none
  int width = 0;            // of the whole window, frame included
  int height = 0;
  bool hasLast = false;
  platform::Point last;  // top-left corner the window had last
};

constexpr int kPlacementGap = 8;

// The top-left corner of the window.
platform::Point PlaceEngineWindow(const PlacementInput& input);

// Whether the window has a place on the desktop clear of the console
// (always, without a console).
bool FitsClearOfConsole(const PlacementInput& input);

}  // namespace nvx::drex
