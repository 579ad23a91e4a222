#pragma once
// Buttons by name: the scheme's predefined sprite button of that name, or a
// text button showing the name.
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// IDialogs.CreateNamedButton.
GuiObject* CreateNamedButton(const char* name, GuiRect* rect, GuiObject* parent);

}  // namespace nvx::kvwindows
