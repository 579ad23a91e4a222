#include "WadVault/engine/WholeFile.h"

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
// goes first; between the two steps the whole part file holds the bytes.
bool WholeFile::Commit() {
  if (!file_) return false;
  bool closed = fs_->Close(file_) != 0;
  file_ = nullptr;
  if (!closed) return Discard(), false;
  if (fs_->IsFile(target_.c_str()) && !fs_->DeleteFile(target_.c_str())) return Discard(), false;
  if (!fs_->Rename(part_.c_str(), target_.c_str())) return Discard(), false;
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
