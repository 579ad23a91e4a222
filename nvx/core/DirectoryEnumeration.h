#pragma once
// The one search over "*.*" in the current directory that FindNextDir and
// FindNextFile position by entry number.
#include "platform/FileSearch.h"

namespace nvx::core {

class DirectoryEnumeration {
 public:
  void Restart();
  bool MoveTo(int position);  // False when there are not that many entries.
  const platform::FileEntry& Entry() const { return search_.Entry(); }
  void Close();

 private:
  platform::FileSearch search_;
  bool valid_ = false;  // An entry is current.
  int position_ = 0;
};

}  // namespace nvx::core
