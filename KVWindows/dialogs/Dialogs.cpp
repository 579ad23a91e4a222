/*
 * Holds the one table of dialog functions, filled at start, and passes the end of a frame and the
 * stop on to the message boxes.
 */
#include "KVWindows/dialogs/Dialogs.h"

#include "KVWindows/dialogs/MessageBox.h"
#include "KVWindows/dialogs/NamedButton.h"
#include "KVWindows/module/GuiLock.h"

namespace nvx::kvwindows {
namespace {

// The entries are null until StartDialogs fills them; the table's address stays the same.
IDialogs dialogs = {.ShowMessageBox = nullptr, .CreateNamedButton = nullptr};

}  // namespace

NvxFlag StartDialogs() {
  dialogs = {.ShowMessageBox = Locked<ShowMessageBox>, .CreateNamedButton = Locked<CreateNamedButton>};
  return 1;
}

void StopDialogs() { DestroyAllMessageBoxes(); }

void EndDialogFrame() { DestroyClosedMessageBoxes(); }

IDialogs* Dialogs() { return &dialogs; }

}  // namespace nvx::kvwindows
