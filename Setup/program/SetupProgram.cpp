// The "Setup" program: gathers the setup tables of the kernel, of every
// running device and of every archiver, and opens the setup component's
// dialog with them on its own thread. When the system stops, the dialog is
// left as if "Done" were pressed before the program returns.
#include <atomic>
#include <vector>

#include "shared/IArchiver.h"
#include "shared/IDeviceManager.h"
#include "shared/ISetupDialog.h"
#include "shared/ItemList.h"
#include "shared/gui/IGui.h"
#include "shared/program/ProgramModule.h"

namespace {

constexpr int kMaxDevices = 256;

nvx::program::ProgramModule gModule;
std::atomic<IGui*> gGui{nullptr};

const char* Name() { return "Setup"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { gModule.RequestQuit(); }

IDeviceComponent* AsDevice(IComponent* component) { return reinterpret_cast<IDeviceComponent*>(component); }

void* SpecialOf(IComponent* component) {
  IDeviceComponent* device = AsDevice(component);
  return device && device->GetSpecialInterface ? device->GetSpecialInterface() : nullptr;
}

// The running devices, each held while the dialog runs, and the setup
// tables gathered from everything that publishes one.
struct Gathered {
  IDeviceManager* devices = nullptr;
  std::vector<IComponent*> held;
  ItemList setups{};
  IComponent* setupComponent = nullptr;
  IComponent* guiComponent = nullptr;
};

void Add(Gathered& g, ISetup* setup) {
  if (!setup) return;
  g.setups.Last();
  g.setups.Add(setup);
}

void GatherDevices(Gathered& g) {
  int indexes[kMaxDevices];
  const int count = g.devices->ListRunningDevices ? g.devices->ListRunningDevices(indexes) : 0;
  for (int i = 0; i < count; ++i) {
    IComponent* component = g.devices->OpenDevice(indexes[i]);
    if (!component) continue;
    g.held.push_back(component);
    IDeviceComponent* device = AsDevice(component);
    if (device->GetSetupInterface) Add(g, device->GetSetupInterface());
    const int kind = device->GetKind ? device->GetKind() : 0;
    if (kind == DEVICE_SETUP && !g.setupComponent) g.setupComponent = component;
    if (kind == DEVICE_GUI && !g.guiComponent) g.guiComponent = component;
  }
}

void GatherArchivers(Gathered& g) {
  IFileSystem* fs = gModule.FileSystem();
  for (int i = 0; fs && fs->GetArchiver; ++i) {
    IArchiver* archiver = fs->GetArchiver(i);
    if (!archiver) break;
    if (archiver->GetSetupI) Add(g, archiver->GetSetupI());
  }
}

void Gather(Gathered& g) {
  IKernel* kernel = gModule.Kernel();
  g.devices = kernel->GetDeviceManager ? kernel->GetDeviceManager() : nullptr;
  g.setups.Init(kernel, 0);
  if (kernel->GetKernelSetup) Add(g, kernel->GetKernelSetup());
  if (g.devices) GatherDevices(g);
  GatherArchivers(g);
}

void Release(Gathered& g) {
  for (IComponent* component : g.held) g.devices->ReleaseDevice(component);
  g.held.clear();
  g.setups.Destroy();
}

// Keeps the dialog's loop in step with the system: once the program is told
// to end, the setup desktop is asked to leave.
void Pass(uint32_t) {
  if (!gModule.QuitRequested()) return;
  IGui* gui = gGui.exchange(nullptr);
  if (gui && gui->GetDesktop) gui->Notify(gui->GetDesktop(), kSetupLeaveRequest, 0);
}

IGui* GuiOf(IComponent* guiComponent) {
  auto* device = static_cast<IGuiDevice*>(SpecialOf(guiComponent));
  return device && device->GetGui ? device->GetGui() : nullptr;
}

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return gModule.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

NVX_EXPORT int16_t Run() {
  Gathered g;
  Gather(g);
  auto* dialog = static_cast<ISetupDialog*>(SpecialOf(g.setupComponent));
  if (!dialog || !dialog->RunSetup) {
    gModule.Print("Setup: The setup component is not running!\n");
    Release(g);
    return 0;
  }
  gGui.store(GuiOf(g.guiComponent));
  const NvxFlag result = gModule.QuitRequested() ? 1 : dialog->RunSetup(&g.setups, Pass);
  gGui.store(nullptr);
  Release(g);
  return result;
}
