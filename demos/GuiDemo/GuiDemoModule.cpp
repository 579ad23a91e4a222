// The GUI demo program: finds the running GUI device through the device
// manager, shows the demo desktop on it and drives its frames on this
// program's thread until ESC or until the system stops.
#include <string>

#include "demos/GuiDemo/DemoDesktop.h"
#include "shared/IController.h"
#include "shared/IDeviceManager.h"
#include "shared/program/ProgramModule.h"

namespace {

nvx::program::ProgramModule gModule;
constexpr const char* kTag = "GuiDemo: ";

const char* Name() { return "GuiDemo"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { gModule.RequestQuit(); }

void Say(const std::string& line) { gModule.Print((kTag + line + "\n").c_str()); }

void* SpecialOf(IComponent* device) {
  auto* d = reinterpret_cast<IDeviceComponent*>(device);
  return d && d->GetSpecialInterface ? d->GetSpecialInterface() : nullptr;
}

struct Gui {
  IDeviceManager* manager = nullptr;
  IComponent* component = nullptr;
  IGuiDevice* device = nullptr;
};

// Every slot the demo calls; a GUI that leaves one empty cannot run it.
bool Complete(const IGui* gui) {
  return gui && gui->GetDesktop && gui->SetDesktop && gui->CreateObject && gui->CreateCustomObject &&
         gui->DestroyObject && gui->GetX && gui->GetY && gui->GetText && gui->SetFlags && gui->GetFont &&
         gui->SetFocus && gui->GetChild && gui->AddListener && gui->GetClassI;
}

bool OpenGui(Gui& g) {
  g.manager = gModule.Kernel()->GetDeviceManager();
  int indexes[64];
  if (!g.manager || g.manager->FindRunningDevicesByKind(DEVICE_GUI, indexes) <= 0)
    return Say("No running GUI was found!"), false;
  g.component = g.manager->OpenDevice(indexes[0]);
  g.device = static_cast<IGuiDevice*>(SpecialOf(g.component));
  if (!g.device || !g.device->GetGui || !g.device->RenderFrame || !Complete(g.device->GetGui()))
    return Say("Can't use the running GUI!"), false;
  return true;
}

void ReleaseGui(Gui& g) {
  if (g.component) g.manager->ReleaseDevice(g.component);
  g = Gui{};
}

IController* ControllerOf(IComponent* device) { return static_cast<IController*>(SpecialOf(device)); }

// Whether a mouse button is held on any of the GUI's controllers, so that a
// drag is reported once it has ended rather than at every move.
bool PointerHeld(IGuiDevice* device) {
  if (!device->NextController) return false;
  bool held = false;
  for (IComponent* c = device->NextController(1); c; c = device->NextController(0)) {
    IController* controller = ControllerOf(c);
    if (!controller || !controller->IsButtonDown) continue;
    for (const char* name : {"BUTTON1", "BUTTON2", "BUTTON3"}) {
      const int32_t button = controller->FindButton(name);
      held = held || (button >= 0 && controller->IsButtonDown(button));
    }
  }
  return held;
}

nvx::guidemo::DemoServices ServicesOf(IGuiDevice* device) {
  return {.gui = device->GetGui(),
          .dialogs = device->GetDialogs ? device->GetDialogs() : nullptr,
          .engine = device->GetEngine ? device->GetEngine() : nullptr,
          .keyboard = device->GetKeyboard ? ControllerOf(device->GetKeyboard()) : nullptr,
          .print = Say};
}

// False when the GUI stopped serving this program (it was unloaded by force
// and what it made is gone): then every call answers nothing, and the loop
// ends without a word.
bool Loop(IGuiDevice* device, nvx::guidemo::DemoDesktop& demo) {
  IKernel* kernel = gModule.Kernel();
  IGui* gui = device->GetGui();
  while (!gModule.QuitRequested() && !demo.QuitRequested()) {
    device->RenderFrame(kernel->GetTime());  // the engine paces the frames
    if (!gui->GetDesktop()) return false;
    demo.AfterFrame(PointerHeld(device));
  }
  return true;
}

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return gModule.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

// The quit flag is not cleared here: a Terminate that comes before Run has
// got this far must still end it.
NVX_EXPORT int16_t Run() {
  nvx::program::ProgramModule::WatchSystemStop();
  Gui gui;
  if (!OpenGui(gui)) return ReleaseGui(gui), 0;
  int16_t result = 0;
  {
    nvx::guidemo::DemoDesktop demo(ServicesOf(gui.device));
    if (demo.Build()) {
      demo.Show();
      if (Loop(gui.device, demo)) {
        result = 1;
        Say(demo.QuitRequested()                            ? "Ended by ESC."
            : nvx::program::ProgramModule::SystemStopping() ? "Ended because the system stops."
                                                            : "Ended because it was asked to.");
      }
    }
  }
  ReleaseGui(gui);
  return result;
}
