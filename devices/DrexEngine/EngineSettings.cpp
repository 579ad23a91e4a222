#include "devices/DrexEngine/EngineSettings.h"

#include <cstdlib>
#include <string>

#include "devices/common/DeviceIni.h"

namespace nvx::drex {
namespace {

// A whole number with nothing else around it but blanks.
bool IsNumber(const char* text) {
  char* end = nullptr;
  std::strtol(text, &end, 10);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0;
}

int ReadBounded(ConfigFile& file, std::string& warnings, const char* folder, const char* key, int fallback, int low,
                int high) {
  const int value = file.GetInt(folder, key, fallback);
  const char* text = file.Get(folder, key);
  const bool number = !text || IsNumber(text);
  if (number && value >= low && value <= high) return value;
  const std::string what = number ? std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                                        std::to_string(high)
                                  : "'" + std::string(text) + "' is not a number";
  warnings += "Drex-Engine: [" + std::string(folder) + "] " + key + " " + what + ", using " + std::to_string(fallback) +
              "!\n";
  return fallback;
}

}  // namespace

EngineSettings ReadEngineSettings(IKernel* kernel) {
  EngineSettings settings;
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return settings;
  std::string& w = settings.warnings;
  settings.width = ReadBounded(*file.Get(), w, "Screen", "Width", settings.width, 64, 4096);
  settings.height = ReadBounded(*file.Get(), w, "Screen", "Height", settings.height, 64, 4096);
  settings.frameRate = ReadBounded(*file.Get(), w, "Frame", "Rate", settings.frameRate, 0, 1000);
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
