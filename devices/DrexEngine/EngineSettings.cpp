#include "devices/DrexEngine/EngineSettings.h"

#include <cstdlib>
#include <string>

#include "devices/common/DeviceIni.h"

namespace nvx::drex {
namespace {

int ReadBounded(ConfigFile& file, IKernel* kernel, const char* folder, const char* key, int fallback, int low,
                int high) {
  const int value = file.GetInt(folder, key, fallback);
  if (value >= low && value <= high) return value;
  const std::string line = "Drex-Engine: [" + std::string(folder) + "] " + key + " " + std::to_string(value) +
                           " is outside " + std::to_string(low) + ".." + std::to_string(high) + ", using " +
                           std::to_string(fallback) + "!\n";
  kernel->Print(line.c_str());
  return fallback;
}

}  // namespace

EngineSettings ReadEngineSettings(IKernel* kernel) {
  EngineSettings settings;
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return settings;
  settings.width = ReadBounded(*file.Get(), kernel, "Screen", "Width", settings.width, 64, 4096);
  settings.height = ReadBounded(*file.Get(), kernel, "Screen", "Height", settings.height, 64, 4096);
  settings.frameRate = ReadBounded(*file.Get(), kernel, "Frame", "Rate", settings.frameRate, 0, 1000);
  const char* x = file->Get("Window", "X");
  const char* y = file->Get("Window", "Y");
  if (x && y) {
    settings.hasWindowPosition = true;
    settings.windowX = std::atoi(x);
    settings.windowY = std::atoi(y);
  }
  return settings;
}

void WriteWindowPosition(IKernel* kernel, int x, int y) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return;
  file->Set("Window", "X", std::to_string(x).c_str());
  file->Set("Window", "Y", std::to_string(y).c_str());
}

}  // namespace nvx::drex
