#pragma once
// The life of the GUI device module, behind its exports: loading with the
// configuration, starting and stopping the device, unloading.
#include "shared/IComponent.h"
#include "shared/IKernel.h"

namespace nvx::kvwindows {

// DLLInit: keeps the kernel, reads "KVWindows.ini", builds the setup page.
NvxFlag OpenGuiModule(IKernel* kernel);
// GetInterface: the description table (valid after a successful OpenGuiModule).
IComponent* GuiComponent();
// Init: engine, sound, controllers, object model, bindings, dialogs, scheme,
// theme tune; a failure takes back what came up, in the reverse order.
NvxFlag StartGui();
// Done: stops what StartGui brought up.
NvxFlag StopGui();
// DLLClose: frees the setup page and writes "KVWindows.ini" back.
void CloseGuiModule();

}  // namespace nvx::kvwindows
