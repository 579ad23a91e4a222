#pragma once
// IDialogs: the message box and the named buttons.
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// Fills the table; Init calls it after the object model started.
NvxFlag StartDialogs();
IDialogs* Dialogs();

}  // namespace nvx::kvwindows
