/*
 * Opens KVWindows.ini in the kernel's config folder and fills the device's settings from it.
 * OpenGuiConfig reads the cursor and general values, then insists on a GUIStyle, and only after
 * that publishes the open file as Device().config. CloseGuiConfig closes the file and clears that
 * pointer.
 */
#include "KVWindows/module/GuiConfig.h"

#include "KVWindows/module/GuiDevice.h"
#include "shared/OwnedConfigFile.h"
#include "shared/Say.h"
#include "shared/TextCut.h"

namespace nvx::kvwindows {
namespace {

OwnedConfigFile configFile;

// In this order; a missing key is added with its default.
void ReadSettings(ConfigFile& file, GuiSettings& settings) {
  const GuiSettings defaults;
  settings.xSpeed = file.GetFloat("Cursor", "XSpeed", defaults.xSpeed);
  settings.ySpeed = file.GetFloat("Cursor", "YSpeed", defaults.ySpeed);
  settings.textCursorDelay = file.GetInt("General", "TextCursorDelay", defaults.textCursorDelay);
  settings.keyRepeatSpeed = file.GetInt("General", "KeyRepeatSpeed", defaults.keyRepeatSpeed);
  settings.keyRepeatDelay = file.GetInt("General", "KeyRepeatDelay", defaults.keyRepeatDelay);
  settings.dblClickDelay = file.GetInt("Cursor", "DblClickDelay", defaults.dblClickDelay);
  settings.fromEngine = file.GetBool("Cursor", "FromEngine", defaults.fromEngine) != 0;
}

}  // namespace

bool OpenGuiConfig() {
  GuiDevice& device = Device();
  IKernel* kernel = device.kernel;
  // Reset first, so a failed open leaves the defaults and nothing from an earlier run.
  device.settings = GuiSettings{};
  const char* folder = kernel && kernel->GetConfigDir ? kernel->GetConfigDir() : "";
  if (!configFile.Open(kernel, folder, "KVWindows.ini")) {
    Say(kernel, "%sCan't load KVWindows.ini!\n", kTag);
    return false;
  }
  ReadSettings(*configFile.Get(), device.settings);
  // Unlike the settings above, the style has no default: without it the file is closed again.
  const char* style = configFile->Get("General", "GUIStyle");
  if (!style) {
    Say(kernel, "%sThere is no entry [General]->GUIStyle in the KVWindows.ini!\n", kTag);
    configFile.Close();
    return false;
  }
  CopyCut(device.settings.guiStyle, sizeof device.settings.guiStyle, style);
  // Points into configFile, so it is usable only until CloseGuiConfig.
  device.config = configFile.Get();
  return true;
}

void CloseGuiConfig() {
  configFile.Close();
  Device().config = nullptr;
}

}  // namespace nvx::kvwindows
