#pragma once
// The gamepad's page in the Setup program (group "Controls"): the pad in
// use (or that none is connected), what it reports, and its dead zone and
// speed, which act at once and are written to "Gamepad.ini".
#include <string>

#include "devices/Gamepad/GamepadSettings.h"
#include "shared/IKernel.h"
#include "shared/ISetup.h"

namespace nvx::gamepad {

// padName fills its text with the pad's name ("" without a pad) and returns
// it, or returns null while the device is stopped. apply gets the settings
// after each accepted change.
ISetup* GamepadSetupPage(IKernel* kernel, const PadSettings& settings, const char* (*padName)(std::string& name),
                         void (*apply)(const PadSettings&));
void FreeGamepadSetupPage();

}  // namespace nvx::gamepad
