#pragma once
// What an open archive claims that its file cannot hold: a chain that broke
// off at open, content bytes past the file's end, a used part longer than
// the file. Such an archive was cut short or overwritten.
#include <string>
#include <utility>
#include <vector>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

// The first damage found, or empty when the file holds all the archive claims.
std::string DescribeDamage(const WadArchive& archive);
// What is missing of one content's bytes, or empty when all are in the file.
std::string DescribeCutContent(const WadArchive& archive, const FatEntry& entry);
// The same against a file size asked for once, for walks over many contents.
std::string DescribeCutContent(const FatEntry& entry, uint64_t fileSize);
uint64_t ArchiveFileSize(const WadArchive& archive);

// What a reader of the archive file finds, asked without a printed line:
// the damage (empty when none), the contents cut short by name, and whether
// the file can be written.
struct FileVerdict {
  bool opens = false;
  bool writable = false;
  std::string damage;
  std::vector<std::pair<std::string, std::string>> cutContents;  // name, what is missing
};
FileVerdict InspectArchiveFile(IKernel* kernel, IFileSystem* fs, const char* path);

}  // namespace nvx::wad
