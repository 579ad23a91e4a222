#pragma once
// Where the engine window opens: where the user left it last, when that is
// on the desktop and clear of the kernel's windows; else beside the
// console (right of it, below it, left of it, above it, in that order),
// clear of the program handler window where there is room for that; else
// slid onto the desktop on the side that covers the least of the console.
#include "platform/canvas/Rect.h"

namespace nvx::drex {

struct PlacementInput {
  platform::Rect desktop;
  platform::Rect console;   // empty: there is none
  platform::Rect programs;  // the program handler window; empty: none
  int width = 0;            // of the whole window, frame included
  int height = 0;
  bool hasLast = false;
  platform::Point last;     // top-left corner the window had last
};

constexpr int kPlacementGap = 8;

// The top-left corner of the window.
platform::Point PlaceEngineWindow(const PlacementInput& input);

}  // namespace nvx::drex
