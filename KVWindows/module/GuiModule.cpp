/*
 * Opens and closes the module and lets program notes and frames in under the GUI lock. Opening
 * fills the component table last, so a missing kernel or configuration leaves it zero; closing
 * undoes the steps backwards. Notes count only while the device runs, and the refusals they set
 * are what the frame entry checks.
 */
#include "KVWindows/module/GuiModule.h"

#include "KVWindows/module/GuiConfig.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/module/GuiTables.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/setup/GuiSetupPage.h"
#include "platform/Module.h"
#include "shared/ProgramNote.h"

namespace nvx::kvwindows {

NvxFlag OpenGuiModule(IKernel* kernel) {
  Device().kernel = kernel;
  if (!kernel || !OpenGuiConfig()) return 0;
  BuildSetupPage();
  FillComponent();
  return 1;
}

IComponent* GuiComponent() { return ComponentTable(); }

void CloseGuiModule() {
  FreeSetupPage();
  CloseGuiConfig();
}

void TakeProgramNote(const ProgramNoteInfo* note) {
  if (!note || (note->event != PROGRAM_NOTE_LEAVES && note->event != PROGRAM_NOTE_ENDS)) return;
  GuiHold hold;
  GuiDevice& device = Device();
  if (device.runState != RUN_RUNNING) return;
  ForgetProgram(note->threadId, platform::ModuleBaseOf(note->code));
  if (note->event == PROGRAM_NOTE_LEAVES) {
    RefuseThread(note->threadId);
  } else {
    ServeThreadAgain(note->threadId);
  }
  if (note->heldScreen && Gui()->GetDesktop() && device.kernel->GetTime) RenderFrame(device.kernel->GetTime());
}

void RenderFrameSlot(uint32_t time) {
  {
    GuiHold hold;
    if (!CallRefused()) return RenderFrame(time);
  }
  // Reached only by a refused thread, after the scope above has let go of the lock: sleeping
  // inside it would stall the other threads' frames.
  IKernel* kernel = Device().kernel;
  if (kernel && kernel->Sleep) kernel->Sleep(50);
}

}  // namespace nvx::kvwindows
