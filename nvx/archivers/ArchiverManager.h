#pragma once
// Archivers from "Archivers.ini", kept in the file system's archiver list.
#include "shared/OwnedConfigFile.h"
#include "shared/IKernel.h"

namespace nvx {

class ArchiverManager {
 public:
  static ArchiverManager& Instance();

  bool StartAll(IKernel* kernel);
  void StopAll();

 private:
  ArchiverManager() = default;
  bool LoadOne(const char* name);
  void UnloadFirst();

  IKernel* kernel_ = nullptr;
  OwnedConfigFile config_;
};

}  // namespace nvx
