#pragma once
// The commands of nvx-wad on top of the archive engine. Every failure
// becomes one line on standard error and exit code 1.
#include <string>
#include <vector>

#include "WadVault/engine/WadChecker.h"
#include "WadVault/engine/WadEngine.h"

namespace nvx::wadtool {

class WadTool {
 public:
  WadTool(IKernel* kernel, IFileSystem* fs) : kernel_(kernel), fs_(fs) {}
  int Run(const std::vector<std::string>& args);

  // Texts the engine printed, collected by the tool's Print service.
  static void Collect(const char* text);

 private:
  int Create(const std::string& archive);
  int List(const std::string& archive);
  int Add(const std::string& archive, const std::vector<std::string>& files);
  int Extract(const std::string& archive, const std::string& folder, const std::vector<std::string>& names);
  int Remove(const std::string& archive, const std::vector<std::string>& names);
  int Rename(const std::string& archive, const std::string& oldName, const std::string& newName);
  int Cat(const std::string& archive, const std::string& name);
  int Check(const std::string& archive);

  wad::WadArchive* OpenOrFail(const std::string& archive);
  bool AddFile(wad::WadArchive* archive, const std::string& file, std::string& error);
  bool ExtractOne(wad::WadArchive* archive, const std::string& name, const std::string& folder, std::string& error);
  int Fail(const std::string& message);
  int Succeed();

  IKernel* kernel_;
  IFileSystem* fs_;
};

void PrintUsage();
// The last path component of a name, or empty when it is "", "." or "..".
std::string SafeLastComponent(const std::string& name);

}  // namespace nvx::wadtool
