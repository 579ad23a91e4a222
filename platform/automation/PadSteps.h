#pragma once
// The automation steps of the virtual gamepad (platform/input/Gamepad.h),
// for scripts that drive the gamepad device in the process they run in:
//   pad-attach                 plugs the virtual pad in
//   pad-detach                 pulls it out
//   pad-axis NAME VALUE        holds an axis there: LEFTX ... TRIGGERRIGHT,
//                              sticks -32768..32767, triggers 0..32767
//   pad-button NAME down|up    presses or releases A ... DPAD_RIGHT
// Names in any letter case. Each returns once the running readers have
// read what it changed.
#include <string>

#include "platform/automation/ScriptStep.h"

namespace nvx::platform::automation {

bool IsPadStep(StepKind kind);
// Checks the names and numbers of a parsed pad step; false with *error.
bool CheckPadStep(const ScriptStep& step, std::string* error);
bool RunPadStep(const ScriptStep& step, std::string* error);

}  // namespace nvx::platform::automation
