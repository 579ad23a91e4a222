#pragma once
// The keyboard's buttons: one record per key, named as the GUI asks for
// them, with the character the key types (0 for a named key, 13 for
// RETURN, 32 for SPACE and 9 for BACKSPACE, which is what the text edit
// deletes backwards on). Keys that type another character with Shift have
// a second record of the same name after all others, marked shifted, with
// that character (US layout): FindButton finds the first, and a press with
// Shift held is reported with the second, so typed text keeps its case.
#include <cstdint>
#include <vector>

#include "shared/IController.h"

namespace nvx::input {

std::vector<ButtonRecord> KeyboardButtons();
// The record index a press of the raw key gives, -1 for none.
int32_t KeyIndex(const std::vector<ButtonRecord>& buttons, const char* rawName, bool shift);

}  // namespace nvx::input
