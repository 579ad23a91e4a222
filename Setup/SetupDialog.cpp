// RunSetup: the dialog's start on the running GUI, its loop, and its end,
// which gives the GUI back as it was.
#include <atomic>

#include "Setup/SetupDesktop.h"
#include "Setup/SetupGroups.h"
#include "Setup/SetupModule.h"
#include "Setup/SetupPage.h"
#include "shared/Say.h"

namespace nvx::setup {
namespace {

constexpr int kMaxDevices = 256;

// Guards the single DialogState: RunSetup sets it with an atomic exchange, so a second call, even
// from another thread or from the pass callback, is refused. It is cleared on success and on
// failure alike.
std::atomic<bool> running{false};

IDeviceManager* Devices() { return Kernel() && Kernel()->GetDeviceManager ? Kernel()->GetDeviceManager() : nullptr; }

void Fail(const char* message) { Say(Kernel(), "%s%s", kTag, message); }

// Clearing the pointer makes a repeated call harmless.
void ReleaseGui() {
  DialogState& dialog = Dialog();
  if (dialog.guiComponent) Devices()->ReleaseDevice(dialog.guiComponent);
  dialog.guiComponent = nullptr;
}

// Closing goes through the engine table, so it has to come before ReleaseGui. Zero stands for no
// open archive.
void CloseArchive() {
  DialogState& dialog = Dialog();
  if (dialog.archive) dialog.engine->CloseSpriteArchive(dialog.archive);
  dialog.archive = 0;
}

// Every slot the dialog calls, checked once here so that no call tests its
// slot; a GUI without one of them cannot be used.
bool HasDialogSlots(const IGuiDevice* device, const IGui* gui, const IEngine* engine) {
  return device->RenderFrame && gui->GetDesktop && gui->SetDesktop && gui->CreateObject && gui->DestroyObject &&
         gui->GetWidth && gui->GetHeight && gui->GetRect && gui->SetWidth && gui->SetHeight && gui->SetX && gui->SetY &&
         gui->SetRect && gui->SetText && gui->SetFlags && gui->GetFont && gui->GetScreenRect && gui->SetFocus &&
         gui->AddListener && gui->GetType && gui->GetClassI && engine->OpenSpriteArchive &&
         engine->CloseSpriteArchive && engine->LoadSprite && engine->FreeSprite && engine->GetTextWidth &&
         engine->GetFontHeight;
}

// The GUI device, its tables and the "Setup" sprites; false with the
// failure's line, holding nothing.
bool OpenGui() {
  DialogState& dialog = Dialog();
  IDeviceManager* devices = Devices();
  int indexes[kMaxDevices];
  if (!devices || devices->FindRunningDevicesByKind(DEVICE_GUI, indexes) <= 0)
    return Fail("No GUI is running!\n"), false;
  dialog.guiComponent = devices->OpenDevice(indexes[0]);
  if (!dialog.guiComponent) return Fail("Can't use running GUI! No interface available!!\n"), false;
  auto* device = reinterpret_cast<IDeviceComponent*>(dialog.guiComponent);
  dialog.guiDevice = static_cast<IGuiDevice*>(device->GetSpecialInterface ? device->GetSpecialInterface() : nullptr);
  dialog.gui = dialog.guiDevice && dialog.guiDevice->GetGui ? dialog.guiDevice->GetGui() : nullptr;
  dialog.engine = dialog.guiDevice && dialog.guiDevice->GetEngine ? dialog.guiDevice->GetEngine() : nullptr;
  if (!dialog.gui || !dialog.engine || !HasDialogSlots(dialog.guiDevice, dialog.gui, dialog.engine)) {
    Fail("Can't use running GUI! No special-interface available!!\n");
    return ReleaseGui(), false;
  }
  // The dialogs table is optional: without it CreateDesktop makes no "Done" button, but the dialog
  // still opens.
  dialog.dialogs = dialog.guiDevice->GetDialogs ? dialog.guiDevice->GetDialogs() : nullptr;
  dialog.archive = dialog.engine->OpenSpriteArchive("Setup");
  if (!dialog.archive) return Fail("Can't load sprites!\n"), ReleaseGui(), false;
  return true;
}

bool BuildDesktop() {
  if (!CreateDesktop()) {
    Fail("Error while initializing setup desktop!\n");
    // Undoes what OpenGui acquired, in reverse order, so that RunSetup only has to reset the state
    // after a failure.
    return CloseArchive(), ReleaseGui(), false;
  }
  if (!BuildGroupButtons()) {
    Fail("Error while initializing group-list!\n");
    DestroyDesktop();
    return CloseArchive(), ReleaseGui(), false;
  }
  CreateControls();
  return true;
}

void RegisterAll(ItemList* list) {
  ClearComponents();
  if (!list) return;
  // Registering may call into other components; walk by node so that a
  // component touching the list's cursor does not derail the walk.
  for (ItemNode* node = list->first; node; node = node->next) RegisterComponent(static_cast<ISetup*>(node->item));
}

void Start(ItemList* list) {
  DialogState& dialog = Dialog();
  // Registration comes before the first SelectGroup, which fills the list from the registered
  // components. No group is selected yet, so RegisterComponent does not list a title itself and
  // none appears twice.
  RegisterAll(list);
  SelectGroup(static_cast<SetupGroup*>(dialog.groups.First()));
  dialog.gui->SetFocus(dialog.componentList);
  for (GuiObject* object : {dialog.desktop, dialog.done, dialog.componentList})
    if (object) dialog.gui->AddListener(object, DesktopListener, nullptr);
  // The group buttons' sprites were loaded while the desktop was built, so they no longer need the
  // archive.
  CloseArchive();
}

void Loop() {
  DialogState& dialog = Dialog();
  IKernel* kernel = Kernel();
  uint32_t previous = kernel->GetTime();
  while (!dialog.quit) {
    if (dialog.pass) dialog.pass(previous);
    // The pass callback may have ended the dialog, in which case no further frame is drawn.
    if (dialog.quit) break;
    // The callback is given the time of the last frame drawn. If the loop starts at 1000 and the
    // first frame is drawn at 1016, the callback gets 1000 and then 1016.
    previous = kernel->GetTime();
    dialog.guiDevice->RenderFrame(previous);
  }
}

// The buttons are children of the desktop, so they are destroyed one by one before it; the other
// way round they would be destroyed twice. Freeing their sprites needs the engine, so the GUI is
// released later, and the state is reset last because every step reads it.
void End() {
  DialogState& dialog = Dialog();
  FreeCurrentPage();
  dialog.selectedComponent = nullptr;
  DestroyGroupButtons();
  DestroyDesktop();
  ClearComponents();
  ReleaseGui();
  dialog = DialogState{};
}

}  // namespace

NvxFlag RunSetup(ItemList* list, SetupPassCallback pass) {
  if (!Kernel()) return 0;
  if (running.exchange(true)) {
    Fail("The setup dialog is already open!\n");
    return 0;
  }
  DialogState& dialog = Dialog();
  dialog = DialogState{};
  dialog.pass = pass;
  const bool started = OpenGui() && BuildDesktop();
  if (started) {
    // Blocks here until the dialog is left, so the answer 1 means it was opened and has already
    // ended.
    Start(list);
    Loop();
    End();
  } else {
    dialog = DialogState{};
  }
  running.store(false);
  return started ? 1 : 0;
}

}  // namespace nvx::setup
