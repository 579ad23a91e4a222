#pragma once
// The GUI device's state: the kernel table, the settings of "KVWindows.ini",
// the engine and sound devices in use, and the frame clock. One per module;
// every part of the device reads it through Device().
#include <string>

#include "shared/ConfigFile.h"
#include "shared/IComponent.h"
#include "shared/IEngine.h"
#include "shared/IKernel.h"
#include "shared/ISound.h"
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

constexpr const char* kTag = "KVWindows: ";
constexpr int kGuiStyleSize = 64;

struct GuiSettings {
  float xSpeed = 100.0f;  // multiplier of relative mouse motion
  float ySpeed = 100.0f;
  int32_t textCursorDelay = 250;  // kernel time units
  int32_t keyRepeatSpeed = 25;
  int32_t keyRepeatDelay = 250;
  int32_t dblClickDelay = 500;
  bool fromEngine = true;  // the engine shows the cursor; else the GUI draws it
  char guiStyle[kGuiStyleSize] = {};
};

enum GuiRunState : int {
  RUN_STOPPED = 0,
  RUN_STARTING = 1,  // inside Init
  RUN_RUNNING = 3,   // Init finished
};

struct GuiDevice {
  IKernel* kernel = nullptr;
  ConfigFile* config = nullptr;  // "KVWindows.ini", open from DLLInit to DLLClose
  GuiSettings settings;
  IDeviceComponent* engineDevice = nullptr;
  IEngine* engine = nullptr;
  IDeviceComponent* soundDevice = nullptr;
  ISound* sound = nullptr;
  std::string dataFolder;  // root + "/Data/KVWindows"
  uint32_t lastFrameTime = 0;
  float frameStep = 0.0f;  // seconds between the two last frames
  int runState = RUN_STOPPED;
};

GuiDevice& Device();

// The special interface (IGuiDevice), filled when Init begins.
IGuiDevice* DeviceTable();

}  // namespace nvx::kvwindows
