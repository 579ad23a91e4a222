#pragma once
// Where the engine's resources live and how their bytes are read: files of
// Data/Engine through the kernel's file system, textures and pictures as
// contents of Data/Engine/Texture.wad through the archiver the file system
// offers for it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IFileSystem;

namespace nvx::drex {

constexpr size_t kMaxResourceFile = size_t(1) << 20;    // fonts and sprite archives
constexpr size_t kMaxTextureContent = size_t(1) << 27;  // 128 MiB

// A resource name names a file inside the data folder: no path separator,
// not "." or "..", not empty, at most 31 characters.
bool IsPlainName(const std::string& name);

class ResourceFiles {
 public:
  ResourceFiles(IFileSystem* fs, std::string dataDir) : fs_(fs), dataDir_(std::move(dataDir)) {}

  std::string PathOf(const std::string& fileName) const { return dataDir_ + "/" + fileName; }
  // Both say why in *error on failure.
  bool ReadFile(const std::string& fileName, std::vector<uint8_t>& out, std::string* error) const;
  // The content of that name, else the one named NAME.KVP, handed to `take`
  // with its size and a function reading its next bytes.
  using ContentReader = std::function<bool(size_t size, const std::function<bool(void*, size_t)>& read)>;
  bool ReadTexture(const std::string& name, const ContentReader& take, std::string* error) const;
  IFileSystem* FileSystem() const { return fs_; }

 private:
  IFileSystem* fs_;
  std::string dataDir_;
};

}  // namespace nvx::drex
