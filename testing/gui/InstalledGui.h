#pragma once
// The real devices in this process, for golden frames and benchmarks: the
// engine (800 x 600 by default, no frame pacing, headless), the sound device
// (silent), keyboard, mouse and the GUI device on the installed look, loaded
// from the build tree into a temporary root. Raw input reaches the engine's
// window as a person's would, through the automation's raw-input steps.
// Kernel time is the test's own clock, which only the frames after input
// move: the cursor's animation frame and every other timed thing are the
// same on a slow machine as on a fast one.
#include <memory>
#include <string>
#include <vector>

#include "testing/DeviceTestKernel.h"
#include "platform/canvas/Bitmap.h"
#include "shared/IEngine.h"
#include "shared/gui/IGui.h"

namespace nvx::kvwindows::test {

struct InstalledGuiOptions {
  int width = 800;
  int height = 600;
  // Kernel time units between blinks of the text cursor; 0 keeps the
  // installed value. A long delay keeps a focused edit's cursor shown.
  int textCursorDelay = 0;
  // How the engine window shows the screen ([Window] Scaling): "resize"
  // lets a size given to the window change the screen.
  const char* scaling = "fit";
  // Controller devices started before the GUI, for a "KVWindows.ini" that names them.
  std::vector<std::string> controllers = {};
  // Makes the GUI's "KVWindows.ini" from the installed one; null keeps it.
  std::string (*guiIni)(const std::string& installed) = nullptr;
};

class InstalledGui {
 public:
  explicit InstalledGui(const InstalledGuiOptions& options = {});
  ~InstalledGui();
  bool Ready() const { return guiDevice != nullptr; }
  std::string Printed() const { return devices::testing::DeviceTestKernel::PrintedText(); }

  // One frame at kernel time 0, so that the cursor stays on its first frame.
  void Frame();
  // One frame at the kernel's time now: input that has arrived is taken.
  void FrameNow();
  // One frame just past the kernel's time now, so that every input step
  // sent before it is taken: a controller stamps motion that follows a
  // button within one clock tick a tick later.
  void FrameAfterInput();
  // What the engine's window shows, cursor included.
  platform::Bitmap Shown() const;
  // Raw-input steps ("mouse-move X Y", "mouse-down X Y", "key-down NAME",
  // ...: the automation's steps without the window title), one a line, in
  // the engine window's pixels; false with the reason in *error.
  bool Input(const std::string& steps, std::string* error = nullptr);

  std::unique_ptr<devices::testing::DeviceTestKernel> kernel;
  IEngine* engine = nullptr;
  IGuiDevice* guiDevice = nullptr;
  IGui* gui = nullptr;
  IDialogs* dialogs = nullptr;
};

}  // namespace nvx::kvwindows::test
