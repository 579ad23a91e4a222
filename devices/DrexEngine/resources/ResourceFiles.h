#pragma once
// Where the engine's resources live and how their bytes are read: files of
// Data/Engine through the kernel's file system, textures and pictures as
// contents of Data/Engine/Texture.wad through the archiver the file system
// offers for it.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

struct IFileSystem;

namespace nvx::drex {

constexpr size_t kMaxResourceFile = size_t(1) << 20;    // fonts and sprite archives
constexpr size_t kMaxTextureContent = size_t(1) << 27;  // 128 MiB

// A resource name names a file inside the data folder: no path separator,
// not "." or "..", not empty, at most 31 characters.
bool IsPlainName(const std::string& name);

// Bytes that are read over at once: growing them does not zero them first.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <typename U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
using ReadBytes = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

class ResourceFiles {
 public:
  ResourceFiles(IFileSystem* fs, std::string dataDir) : fs_(fs), dataDir_(std::move(dataDir)) {}

  std::string PathOf(const std::string& fileName) const { return dataDir_ + "/" + fileName; }
  // Both say why in *error on failure.
  bool ReadFile(const std::string& fileName, std::vector<uint8_t>& out, std::string* error) const;
  // The content of that name, else the one named NAME.KVP.
  bool ReadTexture(const std::string& name, ReadBytes& out, std::string* error) const;
  IFileSystem* FileSystem() const { return fs_; }

 private:
  IFileSystem* fs_;
  std::string dataDir_;
};

}  // namespace nvx::drex
