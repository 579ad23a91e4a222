#pragma once
// The engine's own ini file, "DrexEngine.ini" in the configuration folder:
// [Screen] Width, Height (pixels, 64..4096; default 800 x 600) and
// [Frame] Rate (frames per second EndFrame paces to, 0 = no pacing, at
// most 1000; default 60). A missing file is made, missing keys are added.
// [Window] Scaling: how the screen is shown in the window, "resize" (the
// screen follows the window's size), "fit" (the default: scaled keeping its
// aspect) or "integer" (whole multiples only).
// [Window] X, Y: where the user left the engine window last; Width, Height:
// the size it was given (scaled modes); FullScreen: "1" when it was left in
// full screen. Each is written only when it changed, never added by reading.
#include <string>

#include "platform/display/WindowScaling.h"

struct IKernel;

namespace nvx::drex {

struct EngineSettings {
  int width = 800;
  int height = 600;
  int frameRate = 60;
  bool hasWindowPosition = false;
  int windowX = 0;
  int windowY = 0;
  platform::ScaleMode scaling = platform::ScaleMode::Fit;
  bool hasWindowSize = false;
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullScreen = false;
  // One line for each value replaced, printed when the engine starts: the
  // module is loaded more than once (checked, then started) and reads the
  // file each time.
  std::string warnings;
};

// Values out of range or not numbers are replaced by their default, with a
// line in warnings for each.
EngineSettings ReadEngineSettings(IKernel* kernel);
// Keeps where the window lies now for the next start.
void WriteWindowPosition(IKernel* kernel, int x, int y);
void WriteWindowSize(IKernel* kernel, int width, int height);
void WriteFullScreen(IKernel* kernel, bool fullScreen);
// The largest window side kept.
constexpr int kMaxWindowSide = 16384;

}  // namespace nvx::drex
