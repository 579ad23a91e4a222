#pragma once
// A whole WAD archive written at once from its contents.
#include <cstdint>
#include <string>
#include <vector>

struct IKernel;
struct IFileSystem;

namespace nvx::wad {

struct ArchiveContent {
  std::string name;
  std::vector<uint8_t> bytes;
};

// A new WAD archive at path (replacing what was there) holding the contents
// in the given order.
bool WriteWad(IKernel* kernel, IFileSystem* fs, const std::string& path, const std::vector<ArchiveContent>& contents,
              std::string* error);

}  // namespace nvx::wad
