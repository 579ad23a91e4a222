/*
 * Creates the folder in the constructor and removes it in the destructor.
 */
#pragma once
// A fresh folder in the temporary folder for one test, removed with
// everything in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace nvx::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nvx-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure path_
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // A copy would remove the same folder a second time, or too early.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }

 private:
  std::string path_;
};

}  // namespace nvx::test
