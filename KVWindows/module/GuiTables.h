#pragma once
// Filling the module's two tables: the IComponent at the end of DLLInit,
// IGuiDevice (DeviceTable in GuiDevice.h) when Init begins.
#include "shared/IComponent.h"

namespace nvx::kvwindows {

void FillComponent();
IComponent* ComponentTable();  // zeros until filled
void FillDeviceTable();

}  // namespace nvx::kvwindows
