/*
 * Reads a folder into the sorted rows that the dialogs show, and brings folder paths into one
 * form. The two belong together: ListFolder knows the root by comparing with "/", which relies on
 * a path in the form that NormalFolder gives.
 */
#include "platform/dialogs/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace nvx::platform {
namespace {

namespace fs = std::filesystem;

bool LessIgnoringCase(const FolderEntry& a, const FolderEntry& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// An empty path means the current folder. "/a/./b/" becomes "/a/b", and the root keeps its single
// slash.
std::string NormalFolder(const std::string& path) {
  std::error_code ec;
  fs::path p = path.empty() ? fs::current_path(ec) : fs::absolute(path, ec);
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const FileFilter* filter) {
  std::vector<FolderEntry> folders, files;
  std::error_code ec;
  // A folder that cannot be read ends the loop at once, without an exception, and lists just the
  // way up.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Kept apart from ec, so that one entry whose type cannot be read does not end the whole
    // listing.
    std::error_code typeError;
    if (it->is_directory(typeError)) folders.push_back({EntryKind::Folder, name, "[" + name + "]"});
    else if (filter && MatchesFilter(name, *filter)) files.push_back({EntryKind::File, name, name});
  }
  std::sort(folders.begin(), folders.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  std::vector<FolderEntry> all;
  // The root has no parent to go to.
  if (folder != "/") all.push_back({EntryKind::Parent, "", "[..]"});
  all.insert(all.end(), folders.begin(), folders.end());
  all.insert(all.end(), files.begin(), files.end());
  return all;
}

}  // namespace nvx::platform
