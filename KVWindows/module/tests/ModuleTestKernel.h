#pragma once
// What the module's own tests start the GUI device on: the kernel's file
// system over a scratch root (System/Config, Data/KVWindows), a device
// manager that offers the recording controllers and, after them, an engine
// device (the recording engine) and a sound device that records its calls.
#include <string>
#include <vector>

#include "shared/IComponent.h"
#include "shared/IKernel.h"

namespace nvx::kvwindows::test {

struct ModuleDevices {
  bool engineRunning = true;
  bool engineOpens = true;
  bool soundRunning = true;
  bool soundOpens = true;
  bool musicFolder = true;  // "Themes"
  bool tune = true;         // "to the sea"
};

class ModuleTestKernel {
 public:
  // Resets the test devices and starts the file system on the root.
  static IKernel* Start(const std::string& root);
  static void Stop();
  static ModuleDevices& Devices();
  // Opens minus releases over every device, controllers included.
  static int Held();
  // The sound device's calls, "OpenMusicDir(Themes)", "PlayMusic(7)", ...
  static const std::vector<std::string>& SoundCalls();
  static IDeviceComponent* EngineDevice();
};

}  // namespace nvx::kvwindows::test
