#pragma once
// Searching a directory by a name pattern ("*.*", "*", "?" wildcards).
#include <cstdint>

namespace nvx::platform {

struct FileEntry {
  char name[256];
  bool isDirectory;
  uint64_t size;
};

// Lists the entries of one directory that match the pattern of the last
// path component: "." and ".." first, then the others in the order the
// system keeps them. "*.*" matches every name, as "*" does.
class FileSearch {
 public:
  FileSearch() = default;
  ~FileSearch() { Close(); }
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  bool Open(const char* pattern);  // False when nothing matches.
  bool Next();                     // False at the end.
  const FileEntry& Entry() const { return entry_; }
  bool IsOpen() const { return directory_ != nullptr; }
  void Close();

 private:
  bool ReadEntry();
  bool FillEntry(const char* name);

  void* directory_ = nullptr;
  int dotsGiven_ = 0;
  char folder_[4096] = {};
  char pattern_[256] = {};
  FileEntry entry_ = {};
};

}  // namespace nvx::platform
