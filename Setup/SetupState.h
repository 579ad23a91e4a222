#pragma once
// The records of the setup component and the state of its dialog: the
// groups with their buttons, the registered components, the page of the
// selected component and the objects of the setup desktop.
#include "shared/ConfigFile.h"
#include "shared/IComponent.h"
#include "shared/IDeviceManager.h"
#include "shared/IEngine.h"
#include "shared/IKernel.h"
#include "shared/ISetup.h"
#include "shared/ISetupDialog.h"
#include "shared/ItemList.h"
#include "shared/gui/IGui.h"

namespace nvx::setup {

constexpr const char* kTag = "Setup: ";
constexpr int kGroupCount = 8;
constexpr int kRowControls = 5;

struct SetupGroup {
  const char* name;
  GuiObject* button;
  EngineHandle up, down, over;
};

struct SetupComponent {
  SetupGroup* group;
  ISetup* setup;
  const char* title;        // in the component's own entries
  const char* description;  // in the component's own entries
  int id;                   // in the component list; the list box's item data
};

struct SetupPage;

struct SetupRow {
  SetupEntry* entry;
  GuiObject* controls[kRowControls];  // null where the row has fewer
  SetupPage* page;
  GuiObject* note;  // "at next start" beside an entry taken at the next start, or null
};

struct SetupPage {
  GuiObject* object;  // a panel that draws nothing itself
  int16_t rowCount;
  SetupRow* rows;
  ISetup* setup;
  int16_t busy;
  ItemList changed;
};

struct DialogState {
  IGuiDevice* guiDevice = nullptr;
  IGui* gui = nullptr;
  IDialogs* dialogs = nullptr;
  IEngine* engine = nullptr;
  IComponent* guiComponent = nullptr;  // held with OpenDevice while the dialog runs
  EngineHandle archive = 0;            // the "Setup" sprites, open while the dialog starts
  GuiObject* previousDesktop = nullptr;
  GuiObject* desktop = nullptr;
  GuiObject* done = nullptr;
  GuiObject* componentsLabel = nullptr;
  GuiObject* infoLabel = nullptr;
  GuiObject* componentList = nullptr;
  GuiObject* componentPane = nullptr;
  GuiObject* description = nullptr;
  GuiObject* descriptionPane = nullptr;
  GuiObject* pagePane = nullptr;
  ItemList groups{};  // SetupGroup records whose buttons were built, in group order
  SetupGroup* defaultGroup = nullptr;
  SetupGroup* selectedGroup = nullptr;
  SetupComponent* selectedComponent = nullptr;
  SetupPage* page = nullptr;
  bool quit = false;
  SetupPassCallback pass = nullptr;
};

// Module state.
IKernel* Kernel();
ConfigFile* SetupConfig();  // "Setup.ini", open from DLLInit to DLLClose
ItemList& Components();     // SetupComponent records, from Init to Done
DialogState& Dialog();

}  // namespace nvx::setup
