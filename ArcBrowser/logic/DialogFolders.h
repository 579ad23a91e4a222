#pragma once
// Where each of the browser's file and folder dialogs starts: the folder it
// chose last, else the folder of the archive (open, or open last), else the
// home folder, else the current folder.
#include <map>
#include <string>

#include "shared/IFileSystem.h"

namespace nvx::arcbrowser {

class DialogFolders {
 public:
  explicit DialogFolders(IFileSystem* fs) : fs_(fs) {}
  std::string StartFor(const std::string& dialog) const;
  void Chose(const std::string& dialog, const std::string& folder);
  void ArchiveUsed(const std::string& path) { archive_ = path; }

 private:
  IFileSystem* fs_;
  std::map<std::string, std::string> last_;  // by dialog title
  std::string archive_;
};

// The folder part of a path; empty when it has none.
std::string FolderOf(const std::string& path);

}  // namespace nvx::arcbrowser
