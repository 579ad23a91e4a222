#pragma once
// IDialogs: the message box and the named buttons.
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// Fills the table; Init calls it after the object model started.
NvxFlag StartDialogs();
// Destroys the message boxes still shown; Done calls it before the object
// model stops.
void StopDialogs();
// Destroys the message boxes that were answered in this frame; the frame
// calls it after its input and drawing.
void EndDialogFrame();
IDialogs* Dialogs();

}  // namespace nvx::kvwindows
