/*
 * Builds a private root from the build tree's data and configuration, starts the devices in it and
 * reads finished frames back as bitmaps. The constructor does all the setup and leaves the GUI
 * pointers null when a device fails, so callers check Ready before they draw.
 */
#include "GuiDemo/tests/DemoHarness.h"

#include <cstdlib>
#include <filesystem>

namespace nvx::guidemo::testing {

namespace fs = std::filesystem;
using devices::testing::BuildRoot;
using devices::testing::DeviceTestKernel;

namespace {

void* SpecialOf(IDeviceComponent* device) { return device ? device->GetSpecialInterface() : nullptr; }

}  // namespace

DemoHarness::DemoHarness() {
  setenv("NVX_AUDIO", "none", 1);
  kernel = std::make_unique<DeviceTestKernel>();
  fs::copy(fs::path(BuildRoot()) / "Data", kernel->Path("Data"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const char* file : {"KVWindows.ini", "Sound.ini"})
    fs::copy_file(fs::path(BuildRoot()) / "System/Config" / file, kernel->Path(std::string("System/Config/") + file),
                  fs::copy_options::overwrite_existing);
  // Written before StartDevice, so that the engine finds this screen size when it starts.
  kernel->WriteText("System/Config/DrexEngine.ini", "[Screen]\nWidth = \"800\"\nHeight = \"600\"\n[Frame]\nRate = \"0\"\n");
  engine = static_cast<IEngine*>(SpecialOf(kernel->StartDevice("DrexEngine")));
  // The chain stops at the first device that fails; guiDevice then stays null and Ready is false.
  if (!engine || !kernel->StartDevice("Sound") || !kernel->StartDevice("Keyboard") || !kernel->StartDevice("Mouse"))
    return;
  guiDevice = static_cast<IGuiDevice*>(SpecialOf(kernel->StartDevice("KVWindows")));
  if (!guiDevice) return;
  gui = guiDevice->GetGui();
  dialogs = guiDevice->GetDialogs();
}

// Runs before the members are destroyed, so the devices stop while their kernel still exists.
DemoHarness::~DemoHarness() { kernel->StopDevices(); }

void DemoHarness::Frame() { guiDevice->RenderFrame(0); }

platform::Bitmap DemoHarness::Shown() const {
  float w = 0, h = 0;
  engine->GetScreenSize(&w, &h);
  platform::Bitmap shown{int(w), int(h)};
  engine->ReadFrame(shown.pixels.data(), int(shown.pixels.size()));
  return shown;
}

}  // namespace nvx::guidemo::testing
