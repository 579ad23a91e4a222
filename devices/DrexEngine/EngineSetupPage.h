#pragma once
// The engine's page in the Setup program (group "Graphic"): the screen size,
// written to "DrexEngine.ini" for the next start, and the frame rate, which
// also acts at once.
#include "devices/DrexEngine/EngineSettings.h"
#include "shared/ISetup.h"

namespace nvx::drex {

// The entries from the settings read at DLLInit; setFrameRate (may be null)
// is called when the rate changes while the engine runs.
ISetup* EngineSetupPage(IKernel* kernel, const EngineSettings& settings, void (*setFrameRate)(int));
// Frees the page's lists.
void FreeEngineSetupPage();

}  // namespace nvx::drex
