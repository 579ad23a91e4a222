// DeviceUserCpp: a program in C++ that finds the Counter device through the
// device manager, starts it with OpenDevice, calls its special interface
// and gives it back. It reads how often to call from its own configuration
// file with ConfigFile and gathers the names of the running devices in an
// ItemList, both through their C++ members.
#include <nvx/ConfigFile.h>
#include <nvx/IComponent.h>
#include <nvx/IDeviceManager.h>
#include <nvx/IFileSystem.h>
#include <nvx/IKernel.h>
#include <nvx/ItemList.h>
#include <nvx/ModuleExport.h>

#include <atomic>
#include <string>

namespace {

// The Counter device's special interface, as the device declares it.
struct ICounter {
  int32_t (*Next)();
  const char* (*Unit)();
};
constexpr int kCounterKind = 100;

IKernel* gKernel = nullptr;
std::atomic<bool> gQuit{false};

void Say(const std::string& line) {
  if (gKernel->Print) gKernel->Print(("DeviceUserCpp: " + line + "\n").c_str());
}

const char* Name() { return "DeviceUserCpp"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Reserved() {}
void Terminate() { gQuit = true; }

IProgramComponent gComponent{Name, Version, Author, Reserved, Terminate, nullptr};

// "DeviceUserCpp.ini" in the configuration folder, made through the file
// system the first time; GetInt adds the key with its default when it is
// missing, and Close writes the file back.
int CallsFromConfig() {
  ConfigFile config;
  const std::string path = std::string(gKernel->GetConfigDir()) + "/DeviceUserCpp.ini";
  IFileSystem* files = gKernel->GetFileSystem ? gKernel->GetFileSystem() : nullptr;
  if (files && !files->IsFile(path.c_str())) files->CreateFile(path.c_str());
  if (!config.Open(gKernel, path.c_str())) return 3;
  const int calls = config.GetInt("Counter", "Calls", 3);
  config.Close();
  return calls < 1 ? 1 : calls > 100 ? 100 : calls;
}

std::string RunningDevices(IDeviceManager* manager) {
  int indexes[64];
  const int count = manager->ListRunningDevices(indexes);
  ItemList names;
  names.Init(gKernel, 0);
  for (int i = 0; i < count && i < 64; ++i) {
    names.Last();
    names.Add(const_cast<char*>(manager->GetDeviceName(indexes[i])));
  }
  std::string text;
  for (void* name = names.First(); name; name = names.Next())
    text += (text.empty() ? "" : ", ") + std::string(static_cast<const char*>(name));
  names.Destroy();
  return text;
}

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return reinterpret_cast<IComponent*>(&gComponent); }

NVX_EXPORT int16_t Run() {
  IDeviceManager* manager = gKernel->GetDeviceManager ? gKernel->GetDeviceManager() : nullptr;
  if (!manager) return Say("No device manager!"), 0;
  const int index = manager->FindDevice("Counter");
  if (index < 0 || manager->GetDeviceKind(index) != kCounterKind) return Say("No Counter device is configured!"), 0;
  IComponent* component = manager->OpenDevice(index);
  auto* device = reinterpret_cast<IDeviceComponent*>(component);
  auto* counter = device && device->GetSpecialInterface ? static_cast<ICounter*>(device->GetSpecialInterface())
                                                        : nullptr;
  if (!counter) {
    if (component) manager->ReleaseDevice(component);
    return Say("The Counter device could not be started!"), 0;
  }
  Say("Running devices: " + RunningDevices(manager) + ".");
  std::string counted;
  const int calls = CallsFromConfig();
  for (int i = 0; i < calls && !gQuit; ++i) counted += " " + std::to_string(counter->Next());
  Say(std::string("Counter") + " (kind " + std::to_string(device->GetKind()) + ") counted" + counted + " " +
      counter->Unit() + ".");
  manager->ReleaseDevice(component);
  return 1;
}
