#include "KVWindows/dialogs/Dialogs.h"

namespace nvx::kvwindows {
namespace {

// The message box and the named buttons fill these slots when their classes land.
IDialogs dialogs = {.ShowMessageBox = nullptr, .CreateNamedButton = nullptr};

}  // namespace

NvxFlag StartDialogs() { return 1; }

IDialogs* Dialogs() { return &dialogs; }

}  // namespace nvx::kvwindows
