#pragma once
// The eight setup groups, their sprite buttons, and the registration of the
// components into them.
#include "Setup/SetupState.h"

namespace nvx::setup {

// The group records in their fixed order ("System" ... "Game").
SetupGroup* GroupRecords();

// Loads each group's three sprites from the open archive and creates its
// button on the desktop; a group without all three sprites, or whose button
// cannot be made, is left out with its line. Then picks the default group.
// False only when the group list cannot be made.
bool BuildGroupButtons();
// Destroys the buttons, frees the sprites and empties the group list.
void DestroyGroupButtons();

// The built group of that name (ignoring case), else the default group.
SetupGroup* GroupNamed(const char* name);

// Appends S to the component list when it has a group, a title and a
// description entry; lists its title when its group is the selected one.
void RegisterComponent(ISetup* setup);
// Frees every registered component.
void ClearComponents();

}  // namespace nvx::setup
