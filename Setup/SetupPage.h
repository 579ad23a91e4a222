#pragma once
// The page of one component: one row of controls per shown entry, and the
// way a changed control goes through ApplyEntries back to the controls.
#include <string>

#include "Setup/SetupState.h"

namespace nvx::setup {

// Null when the page object cannot be made.
SetupPage* BuildPage(ISetup* setup);
void FreePage(SetupPage* page);
// The dialog's page: taken out of the page pane and freed.
void FreeCurrentPage();

// Fills the row's controls for its entry, children of the page object,
// from the vertical position y; grows y and right by the controls.
void FillRow(SetupRow& row, float& y, float& right);

int32_t RowListener(GuiObject* control, int32_t code, int32_t value, void* user);
// Hands the row's entry to ApplyEntries and refreshes the rows of the
// entries it returns.
void ApplyRow(SetupRow& row);

// The text a binding row shows: "controller.element", the form of the ini files.
std::string BindingText(const char* value);

// Fills a combo box with the options of the entry's choice value.
void FillCombo(GuiObject* combo, const SetupEntry& entry);

// A number row: the range control's listener and the value label's text.
void ShowNumber(SetupRow& row, int value);
int32_t NumberListener(GuiObject* range, int32_t code, int32_t value, void* user);

}  // namespace nvx::setup
