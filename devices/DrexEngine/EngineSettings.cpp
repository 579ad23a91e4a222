#include "devices/DrexEngine/EngineSettings.h"

#include <string>

#include "shared/ConfigFile.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"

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
  if (!kernel || !kernel->GetConfigDir || !kernel->GetFileSystem) return settings;
  const std::string path = std::string(kernel->GetConfigDir()) + "/DrexEngine.ini";
  IFileSystem* fs = kernel->GetFileSystem();
  if (!fs->IsFile(path.c_str())) fs->CreateFile(path.c_str());
  ConfigFile file;
  if (!file.Open(kernel, path.c_str())) return settings;
  settings.width = ReadBounded(file, kernel, "Screen", "Width", settings.width, 64, 4096);
  settings.height = ReadBounded(file, kernel, "Screen", "Height", settings.height, 64, 4096);
  settings.frameRate = ReadBounded(file, kernel, "Frame", "Rate", settings.frameRate, 0, 1000);
  file.Close();
  return settings;
}

}  // namespace nvx::drex
