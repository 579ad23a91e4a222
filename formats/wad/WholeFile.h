#pragma once
// A file written out of an archive that shows up under its name only once
// every byte is in it: the bytes go to a part file beside it, which takes
// the name at Commit. A writer that is not committed removes its part file,
// and the file of that name, if any, stays as it was.
#include <string>

#include "shared/IFileSystem.h"

namespace nvx::wad {

class WholeFile {
 public:
  WholeFile(IFileSystem* fs, std::string target) : fs_(fs), target_(std::move(target)), part_(target_ + ".nvx-part") {}
  ~WholeFile() { Discard(); }
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool Open();
  bool Write(const void* bytes, int count);  // False on a short write.
  bool Commit();                             // False when the bytes or the name could not be settled.
  void Discard();

 private:
  IFileSystem* fs_;
  std::string target_;
  std::string part_;
  FileHandle* file_ = nullptr;
  bool made_ = false;
};

}  // namespace nvx::wad
