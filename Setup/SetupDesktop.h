#pragma once
// The setup desktop: its objects, their layout, and choosing a group and a
// component.
#include "Setup/SetupState.h"

namespace nvx::setup {

// The desktop panel made the GUI's desktop (the previous one kept) and the
// "Done" button with ESC as its hot key; false when the desktop cannot be
// made (nothing is left changed then).
bool CreateDesktop();
// Gives the GUI its previous desktop back and destroys the setup desktop
// with every child.
void DestroyDesktop();
// The headings, the component list, the description and the page pane.
void CreateControls();
// Places every object from the desktop's current screen rect.
void LayoutDesktop();

void SelectGroup(SetupGroup* group);
void SelectComponent(SetupComponent* component);
// Adds the title to the component list with the record as item data.
void ListComponent(const SetupComponent& component);

int32_t GroupListener(GuiObject* object, int32_t code, int32_t value, void* user);
int32_t DesktopListener(GuiObject* object, int32_t code, int32_t value, void* user);

}  // namespace nvx::setup
