#pragma once
// The commands of nvx-wad on top of the archive engine. Every failure
// becomes a line on standard error and exit code 1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/wad/WadChecker.h"
#include "formats/wad/WadEngine.h"

namespace nvx::wadtool {

struct ArchiveCloser {
  void operator()(wad::WadArchive* archive) const { wad::CloseArchive(archive); }
};
using ArchivePtr = std::unique_ptr<wad::WadArchive, ArchiveCloser>;

// A file to add, checked before the archive is touched.
struct AddInput {
  std::string path;
  std::string name;
  uint64_t size;
};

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
  int Compact(const std::string& archive);

  // Reading commands open the archive read-only and leave the file as it is.
  wad::WadArchive* OpenToRead(const std::string& archive);
  // Null, after a line, for an archive that cannot be opened or is damaged.
  wad::WadArchive* OpenToChange(const std::string& archive);
  bool PlanAdd(const std::vector<std::string>& files, const char* archivePath, const wad::WadArchive* archive,
               std::vector<AddInput>& inputs, std::string& error);
  int AddAll(wad::WadArchive* archive, const std::vector<AddInput>& inputs);
  bool AddFile(wad::WadArchive* archive, const AddInput& input, std::string& error);
  int ReadWhole(const std::string& path, char* buffer);
  std::string ExtractOne(wad::WadArchive* archive, const std::string& name, const std::string& folder,
                         uint64_t fileSize, bool& stop);
  int Fail(const std::string& message);
  // One line without the engine's texts, which a line of the tool explains.
  void Say(const std::string& line);
  int Damaged(const wad::WadArchive& archive, const std::string& damage, const char* tail = "");
  int Succeed();

  IKernel* kernel_;
  IFileSystem* fs_;
};

void PrintUsage();

}  // namespace nvx::wadtool
