/*
 * Walks the entries of one folder that match a wildcard pattern, leaving the name, kind and size
 * of the current one in entry_. Open splits the pattern into folder and name, and already reads
 * the first match, so entry_ is filled before Next is called. When nothing matches, Open closes
 * the folder again and returns false.
 */
#include "platform/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/Directory.h"

namespace nvx::platform {
namespace {

// "*.*" has to mean every name here: fnmatch would insist on a dot and miss "Makefile".
bool MatchesAll(const char* pattern) { return std::strcmp(pattern, "*.*") == 0 || std::strcmp(pattern, "*") == 0; }

}  // namespace

bool FileSearch::Open(const char* pattern) {
  Close();
  char native[sizeof folder_];
  if (!pattern || !ToNativePath(pattern, native, sizeof native)) return false;
  const char* slash = std::strrchr(native, '/');
  const char* name = slash ? slash + 1 : native;
  if (std::strlen(name) >= sizeof pattern_) return false;
  std::snprintf(pattern_, sizeof pattern_, "%s", *name ? name : "*");
  if (!slash) {
    std::snprintf(folder_, sizeof folder_, ".");
  } else if (slash == native) {
    std::snprintf(folder_, sizeof folder_, "/");
  } else {
    std::snprintf(folder_, sizeof folder_, "%.*s", static_cast<int>(slash - native), native);
  }
  directory_ = opendir(folder_);
  if (!directory_) return false;
  dotsGiven_ = 0;
  if (ReadEntry()) return true;
  Close();
  return false;
}

bool FileSearch::Next() { return directory_ && ReadEntry(); }

void FileSearch::Close() {
  if (directory_) closedir(static_cast<DIR*>(directory_));
  directory_ = nullptr;
}

// "." and ".." come first whatever order the directory keeps them in.
bool FileSearch::ReadEntry() {
  while (dotsGiven_ < 2) {
    // The counter moves before the match is tried, so each of the two names is offered once even
    // if the pattern refuses it.
    const char* dots = dotsGiven_++ == 0 ? "." : "..";
    if (FillEntry(dots)) return true;
  }
  while (dirent* item = readdir(static_cast<DIR*>(directory_))) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    if (FillEntry(item->d_name)) return true;
  }
  return false;
}

bool FileSearch::FillEntry(const char* name) {
  if (!MatchesAll(pattern_) && fnmatch(pattern_, name, FNM_CASEFOLD) != 0) return false;
  struct stat info;
  int folder = dirfd(static_cast<DIR*>(directory_));
  // The first call follows a symbolic link; the second describes the link itself, so a link whose
  // target is missing is still listed.
  bool known = fstatat(folder, name, &info, 0) == 0 || fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!known) return false;  // Vanished since it was listed.
  std::snprintf(entry_.name, sizeof entry_.name, "%s", name);
  entry_.isDirectory = S_ISDIR(info.st_mode);
  entry_.size = entry_.isDirectory ? 0 : static_cast<uint64_t>(info.st_size);
  return true;
}

}  // namespace nvx::platform
