#pragma once
// The mouse's page in the Setup program (group "Controls"): what the mouse
// reports. It has nothing to set of its own; its speed and the GUI's use of
// its buttons are on the GUI's page.
#include "shared/IKernel.h"
#include "shared/ISetup.h"

namespace nvx::input {

ISetup* MouseSetupPage(IKernel* kernel);
void FreeMouseSetupPage();

}  // namespace nvx::input
