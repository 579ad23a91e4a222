#pragma once
// The scroll pane (GUI_SCROLL_PANE): one content object seen through a
// viewport, with a horizontal bar along the bottom and a vertical bar along
// the right edge, each with two arrows, a track and a thumb.
#include "KVWindows/classes/BuiltInClasses.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {

extern const BuiltInClass kScrollPaneClass;

// Parts of the pane a point can fall on, in the order they are tested.
enum ScrollZone : int32_t {
  ZONE_NONE = 0,
  ZONE_LEFT_ARROW = 1,
  ZONE_LEFT_TRACK = 2,
  ZONE_HORIZONTAL_THUMB = 3,
  ZONE_RIGHT_TRACK = 4,
  ZONE_RIGHT_ARROW = 5,
  ZONE_UP_ARROW = 6,
  ZONE_UPPER_TRACK = 7,
  ZONE_VERTICAL_THUMB = 8,
  ZONE_LOWER_TRACK = 9,
  ZONE_DOWN_ARROW = 10,
};

// What the pointer is doing with the bars.
enum ScrollState : int32_t {
  SCROLL_IDLE = 0,
  SCROLL_LEFT_HELD = 1,
  SCROLL_RIGHT_HELD = 2,
  SCROLL_DOWN_HELD = 3,
  SCROLL_UP_HELD = 4,
  SCROLL_HORIZONTAL_DRAG = 5,
  SCROLL_VERTICAL_DRAG = 6,
  SCROLL_PAGING_LEFT = 7,
  SCROLL_PAGING_RIGHT = 8,
  SCROLL_PAGING_UP = 9,
  SCROLL_PAGING_DOWN = 10,
  kScrollSuspended = 10,  // added to a held or paging state while the pointer is off its part
  kScrollHover = 20,      // added to an arrow's held state while the pointer is over it
};

// Read-outs for tests and the demo: the zone of a screen point and the
// state of a pane; ZONE_NONE and -1 for an object of another class.
int32_t ScrollPaneZone(GuiObject* pane, float x, float y);
int32_t ScrollPaneState(GuiObject* pane);

}  // namespace nvx::kvwindows
