#pragma once
// OwnedConfigFile: a ConfigFile on the heap that is closed (written back)
// and freed on every path: when its Open fails, on Close, when it is opened
// again, and when its owner goes away.
//
//   OwnedConfigFile devicesIni;
//   if (!devicesIni.Open(kernel, kernel->GetConfigDir(), "Devices.ini")) return false;
//   const char* path = devicesIni->Get("Keyboard", "Path");
//   ...
//   devicesIni.Close();  // or let it go out of scope
#include <string>

#include "platform/Os.h"
#include "shared/ConfigFile.h"

class OwnedConfigFile {
 public:
  OwnedConfigFile() = default;
  ~OwnedConfigFile() { Close(); }
  OwnedConfigFile(const OwnedConfigFile&) = delete;
  OwnedConfigFile& operator=(const OwnedConfigFile&) = delete;

  // Opens fileName in folder. False, holding nothing, when the file could
  // not be read; the ConfigFile has printed its own message then.
  bool Open(IKernel* kernel, const char* folder, const char* fileName) {
    Close();
    std::string path = std::string(folder ? folder : "") + nvx::platform::kPathSeparator + fileName;
    file_ = new ConfigFile();
    if (file_->Open(kernel, path.c_str())) return true;
    Close();
    return false;
  }

  // Writes the file back and frees it; nothing when none is held.
  void Close() {
    if (!file_) return;
    file_->Close();
    delete file_;
    file_ = nullptr;
  }

  ConfigFile* Get() const { return file_; }
  ConfigFile* operator->() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }

 private:
  ConfigFile* file_ = nullptr;
};
