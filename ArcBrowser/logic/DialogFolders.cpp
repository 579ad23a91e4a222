/*
 * Finds a dialog's starting folder by trying the candidates in order and checking each but the
 * last against the file system; a remembered folder that is gone is skipped, not forgotten.
 */
#include "ArcBrowser/logic/DialogFolders.h"

#include <cstdlib>

namespace nvx::arcbrowser {

std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return "";
  // The root keeps its separator: "/a.wad" gives "/", while "/x/a.wad" gives "/x".
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// A folder that went away since is passed over.
std::string DialogFolders::StartFor(const std::string& dialog) const {
  auto last = last_.find(dialog);
  if (last != last_.end() && fs_->IsDirectory(last->second.c_str())) return last->second;
  std::string archiveFolder = FolderOf(archive_);
  if (!archiveFolder.empty() && fs_->IsDirectory(archiveFolder.c_str())) return archiveFolder;
  const char* home = std::getenv("HOME");
  if (home && *home && fs_->IsDirectory(home)) return home;
  const char* current = fs_->GetCurrentDir();
  return current ? current : "";
}

void DialogFolders::Chose(const std::string& dialog, const std::string& folder) {
  if (!folder.empty()) last_[dialog] = folder;
}

}  // namespace nvx::arcbrowser
