#pragma once
// The life of the GUI device module, behind its exports: loading with the
// configuration, starting and stopping the device, unloading.
#include "shared/IComponent.h"
#include "shared/IKernel.h"
#include "shared/ProgramNote.h"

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

// ProgramNote: when a program ends (or is unloaded by force) the GUI forgets
// everything it made (ForgetProgram); a program unloaded by force while it
// still runs is served nothing from then on. When the program had the screen
// and a desktop is left, that desktop is drawn at once, so no frame of the
// ended program stays on the screen.
void TakeProgramNote(const ProgramNoteInfo* note);
// IGuiDevice.RenderFrame; a refused thread gets no frame and waits a moment,
// so that its loop does not spin.
void RenderFrameSlot(uint32_t time);

}  // namespace nvx::kvwindows
