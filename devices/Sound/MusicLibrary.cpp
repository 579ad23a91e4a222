/*
 * Turns folder names into lists of WAV files, and tune names into integer ids. A folder handle
 * counts only while it is in the open set, which is checked before a handle is read. Ids index a
 * list of paths that only grows, so they outlive the handles. Nothing here locks; callers on
 * several threads must do so.
 */
#include "devices/Sound/MusicLibrary.h"

#include <algorithm>

#include "platform/FileSearch.h"
#include "shared/TextCompare.h"

namespace nvx::sound {
namespace {

// The name becomes one step of a path, so separators and the dot names are refused.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.size() < 128 && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

bool IsWav(const std::string& file) {
  return file.size() > 4 && SameIgnoringCase(file.c_str() + file.size() - 4, ".wav");
}

}  // namespace

MusicDir* MusicLibrary::OpenDir(const char* folder, std::string* why) {
  const std::string name = folder ? folder : "";
  if (!IsPlainName(name)) {
    if (why) *why = "is not a plain folder name";
    return nullptr;
  }
  auto dir = std::make_unique<MusicDir>();
  dir->path = root_ + "/" + name;
  platform::FileSearch search;
  bool any = search.Open((dir->path + "/*").c_str());
  if (!any) {
    if (why) *why = "does not exist under " + root_;
    return nullptr;
  }
  for (; any; any = search.Next())
    if (!search.Entry().isDirectory && IsWav(search.Entry().name)) dir->files.push_back(search.Entry().name);
  // Find takes the first match, so of "A.wav" and "a.wav" the sorting always picks "A.wav".
  std::sort(dir->files.begin(), dir->files.end());
  MusicDir* handle = dir.get();
  dirs_.push_back(std::move(dir));
  open_.insert(handle);
  return handle;
}

void MusicLibrary::CloseDir(MusicDir* dir) {
  // Null or an already closed handle is looked up by address only and ignored.
  if (!IsOpen(dir)) return;
  open_.erase(dir);
  std::erase_if(dirs_, [dir](const std::unique_ptr<MusicDir>& d) { return d.get() == dir; });
}

int MusicLibrary::Count(MusicDir* dir) const { return IsOpen(dir) ? int(dir->files.size()) : 0; }

MusicId MusicLibrary::Find(MusicDir* dir, const char* name) {
  if (!IsOpen(dir) || !name) return kNoMusic;
  const std::string wanted = std::string(name) + ".wav";
  for (const std::string& file : dir->files) {
    if (!SameIgnoringCase(file.c_str(), wanted.c_str())) continue;
    const std::string path = dir->path + "/" + file;
    // The same path gets its earlier id again, even through another handle.
    const auto known = std::find(tunes_.begin(), tunes_.end(), path);
    if (known != tunes_.end()) return MusicId(known - tunes_.begin());
    tunes_.push_back(path);
    return MusicId(tunes_.size() - 1);
  }
  return kNoMusic;
}

const std::string* MusicLibrary::PathOf(MusicId tune) const {
  return tune >= 0 && size_t(tune) < tunes_.size() ? &tunes_[size_t(tune)] : nullptr;
}

}  // namespace nvx::sound
