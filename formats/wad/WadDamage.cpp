/*
 * Compares what an opened archive's lists and info block claim with the size of its file, and
 * words the first mismatch as text. An empty string means no mismatch, and callers test for that.
 * The inspection opens the archive read-only with printing silenced, gathers the verdict and
 * closes it again.
 */
#include "formats/wad/WadDamage.h"

#include "formats/wad/WadEngine.h"

namespace nvx::wad {

namespace {

std::string FileEnd(uint64_t fileSize) { return "beyond the end of the file (" + std::to_string(fileSize) + " bytes)"; }

std::string DescribeBreak(const ChainBreak& at, const char* chain, const char* record, uint64_t fileSize) {
  std::string offset = std::to_string(at.offset);
  if (at.circle) return std::string("the ") + chain + " chain runs in a circle at " + offset;
  return std::string("the ") + record + " at " + offset + " reaches " + FileEnd(fileSize);
}

}  // namespace

// Going through uint32_t keeps a negative int from widening to a value near 2^64; -1 becomes
// 4294967295.
uint64_t ArchiveFileSize(const WadArchive& archive) {
  return static_cast<uint32_t>(archive.fs->GetFileSize(archive.path));
}

std::string DescribeCutContent(const FatEntry& entry, uint64_t fileSize) {
  uint64_t end = EndOf(entry.dataOffset, entry.size);
  if (entry.size == 0 || end <= fileSize) return {};
  // The comparison keeps the unsigned subtraction from wrapping when the file ends before the
  // content starts. For 100 bytes at 1000, a 1040-byte file holds 40 and a 900-byte file holds 0.
  uint64_t held = fileSize > entry.dataOffset ? fileSize - entry.dataOffset : 0;
  return "the content '" + std::string(entry.name) + "' is cut short: the file holds " + std::to_string(held) +
         " of its " + std::to_string(entry.size) + " bytes";
}

std::string DescribeCutContent(const WadArchive& archive, const FatEntry& entry) {
  return DescribeCutContent(entry, ArchiveFileSize(archive));
}

std::string DescribeDamage(const WadArchive& archive) {
  uint64_t fileSize = ArchiveFileSize(archive);
  // Broken chains come first, then contents in list order, then the used part. The last test
  // catches a file that holds its listed contents whole but still ends before DataEnd.
  if (archive.fatBreak.early) return DescribeBreak(archive.fatBreak, "FAT", "FAT entry", fileSize);
  if (archive.freeBreak.early) return DescribeBreak(archive.freeBreak, "free", "free-space entry", fileSize);
  for (ItemNode* node = archive.fat.List().first; node; node = node->next) {
    std::string cut = DescribeCutContent(*static_cast<const FatEntry*>(node->item), fileSize);
    if (!cut.empty()) return cut;
  }
  if (archive.info.dataEnd > fileSize) {
    return "the used part ends at " + std::to_string(archive.info.dataEnd) + ", " + FileEnd(fileSize);
  }
  return {};
}

namespace {
void Quiet(const char*) {}
}  // namespace

FileVerdict InspectArchiveFile(IKernel* kernel, IFileSystem* fs, const char* path) {
  FileVerdict verdict;
  if (!kernel || !fs || !path) return verdict;
  // A copy, so the caller's kernel keeps its own Print. The archive is handed the address of this
  // local, so it must be closed before the function returns.
  IKernel quiet = *kernel;
  quiet.Print = Quiet;
  WadArchive* archive = OpenArchive(&quiet, fs, path, true);
  if (!archive) return verdict;
  verdict.opens = true;
  verdict.damage = DescribeDamage(*archive);
  uint64_t fileSize = ArchiveFileSize(*archive);
  for (ItemNode* node = archive->fat.List().first; node; node = node->next) {
    const auto* entry = static_cast<const FatEntry*>(node->item);
    std::string cut = DescribeCutContent(*entry, fileSize);
    if (!cut.empty()) verdict.cutContents.emplace_back(entry->name, cut);
  }
  // Writability is found by opening for read and write and closing at once, with nothing written.
  // The archive's own path is used because it is the completed one.
  if (FileHandle* probe = fs->OpenReadWrite(archive->path)) {
    verdict.writable = true;
    fs->Close(probe);
  }
  CloseArchive(archive);
  return verdict;
}

}  // namespace nvx::wad
