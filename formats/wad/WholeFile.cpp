#include "formats/wad/WholeFile.h"

namespace nvx::wad {

bool WholeFile::Open() {
  Discard();
  file_ = fs_->OpenWrite(part_.c_str());
  made_ = file_ != nullptr;
  return made_;
}

bool WholeFile::Write(const void* bytes, int count) {
  return file_ && (count == 0 || fs_->Write(file_, bytes, count) == count);
}

// The file system never renames over a file, so an old file of the name
// steps aside first and comes back when the part file cannot take its place.
bool WholeFile::Commit() {
  if (!file_) return false;
  bool closed = fs_->Close(file_) != 0;
  file_ = nullptr;
  if (!closed) return Discard(), false;
  std::string aside = target_ + ".nvx-old";
  bool moved = fs_->IsFile(target_.c_str());
  if (moved && (fs_->IsFile(aside.c_str()) || !fs_->Rename(target_.c_str(), aside.c_str()))) return Discard(), false;
  if (!fs_->Rename(part_.c_str(), target_.c_str())) {
    if (moved) fs_->Rename(aside.c_str(), target_.c_str());
    return Discard(), false;
  }
  if (moved) fs_->DeleteFile(aside.c_str());
  made_ = false;
  return true;
}

void WholeFile::Discard() {
  if (file_) fs_->Close(file_);
  file_ = nullptr;
  if (made_) fs_->DeleteFile(part_.c_str());
  made_ = false;
}

}  // namespace nvx::wad
