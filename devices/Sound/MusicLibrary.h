#pragma once
// The music folders under Data/Sound and the tunes in them: a folder handle
// lists the WAV files of one folder; a tune id names one file and stays
// valid after its folder is closed.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/ISound.h"

struct MusicDir {
  std::string path;
  std::vector<std::string> files;  // the WAV files, as the folder lists them
};

namespace nvx::sound {

class MusicLibrary {
 public:
  explicit MusicLibrary(std::string musicRoot) : root_(std::move(musicRoot)) {}

  // Null with *why when the name is not a plain folder name or no such folder exists.
  MusicDir* OpenDir(const char* folder, std::string* why);
  void CloseDir(MusicDir* dir);
  int Count(MusicDir* dir) const;
  // A file NAME.wav of the folder, the name compared ignoring case.
  MusicId Find(MusicDir* dir, const char* name);
  const std::string* PathOf(MusicId tune) const;

 private:
  bool IsOpen(MusicDir* dir) const { return open_.count(dir) != 0; }

  std::string root_;
  std::set<MusicDir*> open_;
  std::vector<std::unique_ptr<MusicDir>> dirs_;
  std::vector<std::string> tunes_;  // by id
};

}  // namespace nvx::sound
