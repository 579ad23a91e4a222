#pragma once
// The GUI's own settings as setup entries, and taking changed entries back
// into the running GUI and "KVWindows.ini".
#include "shared/ISetup.h"

namespace nvx::kvwindows {

// DLLInit: the entry list, encoded from the current settings. DLLClose
// frees it.
NvxFlag BuildSetupPage();
void FreeSetupPage();
// Init, after the bindings were read: the texts of the three bound inputs
// and the scheme choice.
void BuildBindingTexts();
ISetup* SetupTable();

}  // namespace nvx::kvwindows
