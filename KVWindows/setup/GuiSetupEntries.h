#pragma once
// The fourteen entries of the GUI's setup page, their value buffers and
// their encodings from the live settings; shared by the page and by
// ApplyEntries.
#include "shared/ISetup.h"

namespace nvx::kvwindows {

constexpr int kNumberValueSize = 32;
constexpr int kCheckValueSize = 4;
constexpr int kBindingValueSize = 64;
constexpr int kChoiceValueSize = 256;

// The entries in list order.
enum GuiSetupEntry : int {
  ENTRY_GROUP,
  ENTRY_TITLE,
  ENTRY_DESCRIPTION,
  ENTRY_STYLE,
  ENTRY_X_SPEED,
  ENTRY_Y_SPEED,
  ENTRY_FROM_ENGINE,
  ENTRY_DOUBLE_CLICK,
  ENTRY_CURSOR_BLINK,
  ENTRY_REPEAT_DELAY,
  ENTRY_REPEAT_SPEED,
  ENTRY_X_AXIS,
  ENTRY_Y_AXIS,
  ENTRY_BUTTON1,
  kGuiSetupEntryCount
};

SetupEntry& GuiEntry(int which);

// Writes the value of a number entry or of the check entry from the
// current settings.
void EncodeSetting(int which);
// Every number entry and the check entry.
void EncodeSettings();
// The text of one binding entry, "device|element", from its binding.
void EncodeBinding(int which);

// ApplyEntries: takes one changed entry; true when it was accepted.
bool TakeEntry(SetupEntry* entry);

}  // namespace nvx::kvwindows
