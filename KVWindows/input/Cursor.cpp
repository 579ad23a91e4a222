// The mouse cursor: its position moved by the bound axes, kept inside its
// bounds, and the click times of the three mouse buttons.
#include <algorithm>
#include <cmath>

#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "shared/IEngine.h"

namespace nvx::kvwindows {
namespace {

PointerState pointer;

// One axis for one pass. The position and the read position are references into the shared pointer
// state, so WalkAxis moves the cursor directly.
struct AxisWalk {
  const InputBinding& binding;
  float& position;
  int32_t& readPosition;
  float speed;
  float low, high;
};

bool IsRelative(const InputBinding& binding) {
  return binding.controller && binding.controller->GetAxes && binding.controller->GetAxes().mode == kAxisRelative;
}

// Takes the row's axis events up to the time from the walk's read position.
void WalkAxis(ControllerEntry& row, const AxisWalk& walk, bool relative, uint32_t time) {
  if (row.controller != walk.binding.controller || !row.controller->GetAxisEvents) return;
  const AxisEventList list = row.controller->GetAxisEvents();
  if (!list.events) return;
  // Stops at the first event later than the time; the read position keeps it for a later pass.
  // This relies on the events being in time order.
  while (walk.readPosition < list.count && list.events[walk.readPosition].time <= time) {
    const AxisEvent& event = list.events[walk.readPosition++];
    // Events of other axes are consumed as well, which is why x and y each keep their own read
    // position over the same list.
    if (event.axis != walk.binding.index) continue;
    // A relative event of 3 at speed 1.5 moves 100 to 104.5; an absolute one of 104.7 sets 104,
    // whatever the speed.
    walk.position = relative ? walk.position + event.value * walk.speed : std::trunc(event.value);
    // Clamped after each event, not once at the end: from 5 with a low of 0, moves of -20 and +10
    // end at 10, not at 0.
    walk.position = std::clamp(walk.position, walk.low, walk.high);
  }
}

}  // namespace

PointerState& Pointer() { return pointer; }

NvxFlag StartCursor() {
  pointer = PointerState{};
  // Without an engine to ask, the screen counts as one pixel and the cursor stays at (0, 0).
  float width = 1.0f, height = 1.0f;
  IEngine* engine = Device().engine;
  if (engine && engine->GetScreenSize) engine->GetScreenSize(&width, &height);
  ConfineCursor({0.0f, 0.0f, width - 1.0f, height - 1.0f});
  return 1;
}

void StopCursor() { pointer = PointerState{}; }

void ConfineCursor(const EngineRect& bounds) {
  pointer.bounds = bounds;
  // std::clamp needs low <= high, so bounds that are the wrong way round pin the cursor to their
  // first corner.
  pointer.x = std::clamp(pointer.x, bounds.x1, std::max(bounds.x1, bounds.x2));
  pointer.y = std::clamp(pointer.y, bounds.y1, std::max(bounds.y1, bounds.y2));
}

float CursorX() { return pointer.x; }
float CursorY() { return pointer.y; }

void AdvanceCursor(uint32_t time) {
  const InputBinding* bindings = Bindings();
  const InputBinding& xAxis = bindings[BIND_MOUSE_X_AXIS];
  const InputBinding& yAxis = bindings[BIND_MOUSE_Y_AXIS];
  const bool xRelative = IsRelative(xAxis), yRelative = IsRelative(yAxis);
  const GuiSettings& settings = Device().settings;
  const EngineRect& b = pointer.bounds;
  const AxisWalk xWalk = {xAxis, pointer.x, pointer.xReadPosition, settings.xSpeed, b.x1, std::max(b.x1, b.x2)};
  const AxisWalk yWalk = {yAxis, pointer.y, pointer.yReadPosition, settings.ySpeed, b.y1, std::max(b.y1, b.y2)};
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i) {
    WalkAxis(rows[i], xWalk, xRelative, time);
    WalkAxis(rows[i], yWalk, yRelative, time);
  }
  IEngine* engine = Device().engine;
  // Told once per pass, after both axes have moved, and even when the position did not change.
  if (settings.fromEngine && engine && engine->SetCursorPos) engine->SetCursorPos(pointer.x, pointer.y);
}

void RestartDoubleClick() {
  for (uint32_t& time : pointer.clickTimes) time = 0;
}

// Position and bounds of the cursor stay; only clicks, modifiers, the shown focus and the key
// states are reset.
void ResetInput() {
  RestartDoubleClick();
  for (GuiObject*& object : pointer.clickObjects) object = nullptr;
  for (bool& down : pointer.modifierDown) down = false;
  pointer.modifiers = 0;
  pointer.focusShown = false;
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i)
    for (int32_t button = 0; rows[i].repeatDeadlines && button < rows[i].repeatCount; ++button) {
      rows[i].repeatDeadlines[button] = 0;
      // Replaces the whole state, so the key no longer counts as down, yet its coming release can
      // still be recognised as belonging to the program before.
      if (rows[i].keyStates[button] & kKeyDown) rows[i].keyStates[button] = kKeyHeldOver;
    }
}

int32_t ModifierFlags() { return pointer.modifiers; }

}  // namespace nvx::kvwindows
