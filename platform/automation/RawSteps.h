#pragma once
// The automation steps that hand raw input to a window in its own client
// coordinates, by the route real input takes (the display's input entry
// points, so the window system and the raw input stream both see it):
//   mouse-move TITLE X Y, mouse-down TITLE X Y [1|2|3], mouse-up TITLE X Y [1|2|3],
//   click-at TITLE X Y [1|2|3], key-down TITLE NAME, key-up TITLE NAME
// Buttons: 1 left (the default), 2 right, 3 middle. NAME is a raw key name
// (platform/input/RawInput.h), any letter case.
// With them goes a wait for windows that draw themselves all the time:
//   wait-frames TITLE COUNT [MS]  waits (default 5000 ms) until the window
//   has shown COUNT more frames than when the step began. Each frame the
//   window presents counts, also one presented unchanged: the engine's
//   window counts every EndFrame, at rest too.
#include <string>
#include <vector>

#include "platform/automation/ScriptStep.h"

namespace nvx::platform::automation {

bool IsRawStep(StepKind kind);
// Checks the numbers and names of a parsed raw step; false with *error.
bool CheckRawStep(const ScriptStep& step, std::string* error);
bool RunRawStep(const ScriptStep& step, std::string* error);

}  // namespace nvx::platform::automation
