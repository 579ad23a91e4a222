#pragma once
// The real devices in this process for the demo's tests and benchmarks: the
// engine (800 x 600, no frame pacing, headless), the sound device (silent),
// keyboard, mouse and the GUI device on the installed look, loaded from the
// build tree into a temporary root.
#include <memory>
#include <string>

#include "devices/testing/DeviceTestKernel.h"
#include "platform/canvas/Bitmap.h"
#include "shared/IEngine.h"
#include "shared/gui/IGui.h"

namespace nvx::guidemo::testing {

class DemoHarness {
 public:
  DemoHarness();
  ~DemoHarness();
  bool Ready() const { return guiDevice != nullptr; }
  std::string Printed() const { return devices::testing::DeviceTestKernel::PrintedText(); }

  // One frame at kernel time 0, so that the cursor stays on its first frame.
  void Frame();
  // What the engine's window shows, cursor included.
  platform::Bitmap Shown() const;

  std::unique_ptr<devices::testing::DeviceTestKernel> kernel;
  IEngine* engine = nullptr;
  IGuiDevice* guiDevice = nullptr;
  IGui* gui = nullptr;
  IDialogs* dialogs = nullptr;
};

}  // namespace nvx::guidemo::testing
