#pragma once
// The setup component's module frame: its IComponent, "Setup.ini", its own
// setup entries and the ring of dialog tables. The exports call these.
#include "shared/IComponent.h"
#include "shared/IKernel.h"
#include "shared/ISetupDialog.h"

namespace nvx::setup {

NvxFlag OpenModule(IKernel* kernel);  // DLLInit
NvxFlag StartComponent();             // Init
NvxFlag StopComponent();              // Done
void CloseModule();                   // DLLClose
IComponent* ComponentTable();         // GetInterface

// The dialog entry of the ISetupDialog tables.
NvxFlag RunSetup(ItemList* list, SetupPassCallback pass);

}  // namespace nvx::setup
