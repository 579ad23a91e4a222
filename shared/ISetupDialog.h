#pragma once
// The setup component's special interface: the dialog that shows every
// component's setup entries on the GUI.
#include "Types.h"

typedef struct ItemList ItemList;

// Called once per pass of the dialog's loop with the kernel time of the
// previous pass, so that the caller keeps its own work going.
typedef void (*SetupPassCallback)(uint32_t previousPass);

typedef struct ISetupDialog ISetupDialog;
struct ISetupDialog {
  NvxFlag (*Slot0)(void);  // does nothing, answers 1
  NvxFlag (*Slot1)(void);  // does nothing, answers 1
  // list: an ItemList of ISetup tables, one per component to offer.
  // Blocks the calling thread until the user leaves the dialog; 1, or 0
  // when the dialog could not start (with its printed line).
  NvxFlag (*RunSetup)(ItemList* list, SetupPassCallback pass);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(ISetupDialog) == 3);

// Notification code that, sent to the setup desktop (IGui Notify on the
// desktop while the dialog runs), leaves the dialog as "Done" does: the
// caller's way to end it from its pass callback when the system stops.
NVX_CONSTANT(int32_t, kSetupLeaveRequest, 1000);

// Value buffers the dialog rewrites with texts of a new length (SE_NUMBER
// and SE_PAIR values) hold at least this many bytes; longer texts are
// refused.
NVX_CONSTANT(int, kSetupRewriteCapacity, 32);
