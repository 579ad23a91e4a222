#pragma once
// A device's own ini file in the configuration folder, made empty when it
// is missing, so that its typed getters can add every key with its default.
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/OwnedConfigFile.h"

namespace nvx::devices {

inline bool OpenDeviceIni(IKernel* kernel, const char* fileName, OwnedConfigFile& file) {
  if (!kernel || !kernel->GetConfigDir || !kernel->GetFileSystem) return false;
  const std::string path = std::string(kernel->GetConfigDir()) + "/" + fileName;
  IFileSystem* fs = kernel->GetFileSystem();
  if (!fs->IsFile(path.c_str())) fs->CreateFile(path.c_str());
  return file.Open(kernel, kernel->GetConfigDir(), fileName);
}

}  // namespace nvx::devices
