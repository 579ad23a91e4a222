#include "formats/wad/Compaction.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "formats/wad/ContentOps.h"
#include "formats/wad/WadDamage.h"

namespace nvx::wad {

namespace {

constexpr uint32_t kCopyPiece = 1 << 20;
constexpr const char* kMoving = "compacting";

struct Block {
  uint32_t start;
  uint32_t length;
  FatEntry* entry;
  bool record;     // The entry's record, else its bytes.
  bool relocated;  // Moved up to DataEnd once already.
};

std::vector<Block> BlocksInFileOrder(WadArchive& archive) {
  std::vector<Block> blocks;
  for (ItemNode* node = archive.fat.List().first; node; node = node->next) {
    auto* entry = static_cast<FatEntry*>(node->item);
    blocks.push_back({entry->entryOffset, kFatEntrySize, entry, true, false});
    if (entry->size > 0) blocks.push_back({entry->dataOffset, entry->size, entry, false, false});
  }
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
  return blocks;
}

// The info block is written whole even where InfoSize claims less.
uint64_t HeadEnd(const WadArchive& archive) {
  return uint64_t{kHeaderSize} + std::max(archive.header.infoSize, kInfoSize);
}

class Compactor {
 public:
  explicit Compactor(WadArchive& archive) : archive_(archive), buffer_(new uint8_t[kCopyPiece]) {}

  bool Run();

 private:
  bool Copy(uint32_t from, uint32_t to, uint32_t count);
  bool Move(Block& block, uint32_t to);

  WadArchive& archive_;
  std::unique_ptr<uint8_t[]> buffer_;
};

bool Compactor::Copy(uint32_t from, uint32_t to, uint32_t count) {
  for (uint32_t done = 0; done < count;) {
    uint32_t piece = std::min(count - done, kCopyPiece);
    if (archive_.ReadAt(uint64_t{from} + done, buffer_.get(), piece, kMoving) != piece) return false;
    if (archive_.WriteAt(uint64_t{to} + done, buffer_.get(), piece, kMoving) != piece) return false;
    done += piece;
  }
  return true;
}

// The copy lands on bytes nothing reaches; the record (for bytes) or the
// link to the record (for a record) is the one write that switches over.
// A copy at DataEnd is covered by the info block before anything points at it.
bool Compactor::Move(Block& block, uint32_t to) {
  FatEntry& entry = *block.entry;
  bool atTop = to == archive_.info.dataEnd;
  auto cover = [&] {
    if (!atTop) return true;
    archive_.info.dataEnd = to + block.length;
    return archive_.WriteInfo();
  };
  if (!block.record) {
    if (!Copy(block.start, to, block.length) || !cover()) return false;
    entry.dataOffset = to;
    block.start = to;
    return archive_.WriteFat(entry);
  }
  FatEntry* previous = archive_.fat.Predecessor(&entry);
  uint32_t from = entry.entryOffset;
  entry.entryOffset = to;
  entry.inFile = false;
  if (!archive_.WriteFat(entry) || !cover()) {
    entry.entryOffset = from;
    return false;
  }
  block.start = to;
  if (!previous) {
    archive_.info.firstFat = to;
    return archive_.WriteInfo();
  }
  previous->nextFat = to;
  return archive_.WriteFat(*previous);
}

// Blocks slide down in file order, so the bytes below a block's new place
// are settled and those above it are its own or later blocks'. A block
// longer than the gap before it would overlap its own copy: it goes up to
// DataEnd first (covered by the info block before anything points there)
// and comes down again when the blocks before it have closed up.
bool Compactor::Run() {
  std::vector<Block> blocks = BlocksInFileOrder(archive_);
  if (archive_.info.firstFree != 0) {
    archive_.info.firstFree = 0;
    if (!archive_.WriteInfo()) return false;
  }
  archive_.freeSpace.Destroy();
  archive_.freeSpace.Init(archive_.kernel);
  auto cursor = static_cast<uint32_t>(HeadEnd(archive_));
  for (size_t i = 0; i < blocks.size(); ++i) {
    Block block = blocks[i];
    uint32_t gap = block.start - cursor;
    if (block.start == cursor) {
      cursor += block.length;
    } else if (gap >= block.length) {
      if (!Move(block, cursor)) return false;
      cursor += block.length;
    } else if (!block.relocated && EndOf(archive_.info.dataEnd, block.length) <= INT_MAX) {
      if (!Move(block, archive_.info.dataEnd)) return false;
      block.relocated = true;
      blocks.push_back(block);
    } else {
      cursor = block.start + block.length;
    }
  }
  archive_.info.dataEnd = cursor;
  return archive_.WriteInfo();
}

}  // namespace

uint64_t ReclaimableBytes(const WadArchive& archive) {
  uint64_t used = HeadEnd(archive);
  for (ItemNode* node = archive.fat.List().first; node; node = node->next) {
    used += kFatEntrySize + static_cast<const FatEntry*>(node->item)->size;
  }
  uint64_t fileSize = ArchiveFileSize(archive);
  uint64_t end = std::max<uint64_t>(archive.info.dataEnd, fileSize);
  return end > used ? end - used : 0;
}

namespace {

// Blocks that overlap each other or the head are left to check to explain.
bool BlocksApart(WadArchive& archive) {
  uint64_t end = HeadEnd(archive);
  for (const Block& block : BlocksInFileOrder(archive)) {
    if (block.start < end) return false;
    end = EndOf(block.start, block.length);
  }
  return true;
}

}  // namespace

CompactReport CompactArchive(WadArchive* archive, const FileCutter& cut) {
  CompactReport report;
  if (!archive || archive->RefusesWrites()) return report;
  if (archive->contents.Count() > 0) {
    archive->Say("The WAD-Archive '", archive->path, "' is not compacted while contents are open!\n");
    return report;
  }
  archive->Settle();
  if (archive->fat.damaged || archive->freeSpace.damaged || !BlocksApart(*archive)) {
    archive->Say("The WAD-Archive '", archive->path, "' is not compacted: its records overlap or its chains break!\n");
    return report;
  }
  report.fileSizeBefore = ArchiveFileSize(*archive);
  report.fileSizeAfter = report.fileSizeBefore;
  if (ReclaimableBytes(*archive) == 0) {
    report.outcome = CompactReport::Outcome::NothingToGain;
    return report;
  }
  bool closed = Compactor(*archive).Run();
  archive->HandOverWrites();
  if (closed && report.fileSizeBefore > archive->info.dataEnd && cut) {
    closed = cut(archive->path, archive->info.dataEnd);
    if (!closed) archive->Say("The WAD-Archive '", archive->path, "' could not be cut to its used part!\n");
  }
  report.fileSizeAfter = ArchiveFileSize(*archive);
  report.outcome = closed ? CompactReport::Outcome::Compacted : CompactReport::Outcome::Failed;
  return report;
}

}  // namespace nvx::wad
