/*
 * Keeps the module-wide state of the setup component and runs its opening and closing. OpenModule
 * stores the kernel first, because the entry list and the component list are both initialised with
 * it, then opens the config, builds the entry list and fills the dialog tables. StartComponent and
 * StopComponent cover only the life of the component list, so the config and the entries stay
 * usable between a stop and the next start. CloseModule stops the component if needed and clears
 * the kernel last.
 */
#include "Setup/SetupModule.h"

#include "Setup/SetupGroups.h"
#include "Setup/SetupState.h"
#include "shared/OwnedConfigFile.h"
#include "shared/TableRing.h"

namespace nvx::setup {
namespace {

char groupValue[] = "System";
char titleValue[] = "NVX Setup Component";
char descriptionValue[] = "With this you can setup all other components!\nWritten by the NVX developers";

SetupEntry ownEntries[] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {"Information", descriptionValue, SE_DESCRIPTION, 0},
};

struct ModuleState {
  IKernel* kernel = nullptr;
  OwnedConfigFile config;
  ItemList entries{};
  bool entriesBuilt = false;
  ItemList components{};
  bool componentsBuilt = false;
  TableRing<ISetupDialog> dialogs;
};

// Built on the first call, so it does not depend on the order in which static objects are set up.
ModuleState& Module() {
  static ModuleState state;
  return state;
}

// Null before BuildEntries has run and again after CloseModule; BuildPage turns a null list into a
// page without rows.
ItemList* GetEntries() { return Module().entriesBuilt ? &Module().entries : nullptr; }
// The null result tells ApplyRow that there is no row to refresh.
ItemList* ApplyEntries(ItemList*) { return nullptr; }
ISetup ownSetup = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

NvxFlag DoNothing() { return 1; }
const ISetupDialog kDialogTable = {.Slot0 = DoNothing, .Slot1 = DoNothing, .RunSetup = RunSetup};

void* NextDialogTable() { return Module().dialogs.Next(); }
ISetup* OwnSetup() { return &ownSetup; }

IDeviceComponent component = {
    .GetName = [] { return "NVX Setup"; },
    .GetVersion = [] { return "1.0"; },
    .GetAuthor = [] { return "The NVX developers"; },
    .Reserved = [] {},
    .GetLevel = [] { return 4; },
    .GetKind = [] { return int(DEVICE_SETUP); },
    .GetSpecialInterface = NextDialogTable,
    .GetSetupInterface = OwnSetup,
};

void BuildEntries(IKernel* kernel) {
  ItemList& list = Module().entries;
  list.Init(kernel, 3);
  for (SetupEntry& entry : ownEntries) list.Add(&entry);
  Module().entriesBuilt = true;
}

}  // namespace

IKernel* Kernel() { return Module().kernel; }
ConfigFile* SetupConfig() { return Module().config.Get(); }
ItemList& Components() {
  ModuleState& state = Module();
  // A call before StartComponent still gets an initialised list, and the flag keeps a later call
  // from initialising it twice.
  if (!state.componentsBuilt) {
    state.components.Init(state.kernel, 0);
    state.componentsBuilt = true;
  }
  return state.components;
}

DialogState& Dialog() {
  static DialogState state;
  return state;
}

NvxFlag OpenModule(IKernel* kernel) {
  ModuleState& state = Module();
  state.kernel = kernel;
  if (!kernel || !kernel->GetConfigDir) return 0;
  if (!state.config.Open(kernel, kernel->GetConfigDir(), "Setup.ini")) return 0;
  BuildEntries(kernel);
  state.dialogs.Fill(kDialogTable);
  return 1;
}

NvxFlag StartComponent() {
  ModuleState& state = Module();
  state.dialogs.Fill(kDialogTable);
  // A list can stand here already, from an earlier start or from Components().
  if (state.componentsBuilt) state.components.Destroy();
  state.components.Init(state.kernel, 0);
  state.componentsBuilt = true;
  return 1;
}

NvxFlag StopComponent() {
  ModuleState& state = Module();
  // A second stop does nothing; CloseModule relies on this, as it stops the component without
  // asking whether that was done before.
  if (!state.componentsBuilt) return 1;
  ClearComponents();
  state.components.Destroy();
  state.componentsBuilt = false;
  return 1;
}

void CloseModule() {
  ModuleState& state = Module();
  StopComponent();
  if (state.entriesBuilt) state.entries.Destroy();
  state.entriesBuilt = false;
  state.config.Close();
  state.kernel = nullptr;
}

IComponent* ComponentTable() { return reinterpret_cast<IComponent*>(&component); }

}  // namespace nvx::setup
