#include "formats/wad/FreeSpace.h"

#include <cstring>

namespace nvx::wad {

void FreeSpace::Unlink(FreeSpaceEntry* entry) {
  FreeSpaceEntry* previous = archive_.freeSpace.Predecessor(entry);
  archive_.freeSpace.Remove(entry);
  if (previous) {
    previous->nextFree = entry->nextFree;
    archive_.WriteFree(*previous, "hanging out free space entry");
  }
  if (archive_.info.firstFree == entry->recordOffset) {
    archive_.info.firstFree = entry->nextFree;
    archive_.WriteInfo();
  }
  archive_.kernel->Free(entry);
}

void FreeSpace::Take(FreeSpaceEntry* range, uint32_t count) {
  if (range->freeSize == count) {
    Unlink(range);
    return;
  }
  archive_.freeSpace.Resize(range, range->freeStart + count, range->freeSize - count);
  archive_.WriteFree(*range);
}

void FreeSpace::Release(uint32_t start, uint64_t length) {
  if (length < kSmallestRecordedRegion) return;
  if (start + length == archive_.info.dataEnd) {
    archive_.info.dataEnd -= static_cast<uint32_t>(length);
    archive_.WriteInfo();
    return;
  }
  if (MergeWithFollowing(start, length)) return;
  if (GrowPreceding(start, length)) return;
  RecordNewRange(start, length);
}

// The range behind the region grows down over it and, when a range ends
// right below, over that one too; the lower one is unlinked before the
// grown record is written, so no two ranges ever cover the same bytes.
bool FreeSpace::MergeWithFollowing(uint32_t start, uint64_t length) {
  FreeSpaceEntry* range = archive_.freeSpace.RangeAt(start + length, 0);
  if (!range) return false;
  FreeTable& table = archive_.freeSpace;
  if (start < range->freeStart) table.Resize(range, start, range->freeSize + (range->freeStart - start));
  if (FreeSpaceEntry* below = table.RangeBelow(range->freeStart)) {
    uint32_t lowest = below->freeStart;
    Unlink(below);
    table.Resize(range, lowest, range->freeSize + (range->freeStart - lowest));
  }
  archive_.WriteFree(*range);
  return true;
}

bool FreeSpace::GrowPreceding(uint32_t start, uint64_t length) {
  FreeSpaceEntry* below = archive_.freeSpace.RangeBelow(start);
  if (!below) return false;
  archive_.freeSpace.Resize(below, below->freeStart, static_cast<uint32_t>(start + length - below->freeStart));
  archive_.WriteFree(*below);
  return true;
}

// The record lies in the region's first 16 bytes and is written before
// anything links to it.
void FreeSpace::RecordNewRange(uint32_t start, uint64_t length) {
  auto* entry = static_cast<FreeSpaceEntry*>(archive_.kernel->Alloc(static_cast<int>(sizeof(FreeSpaceEntry))));
  if (!entry) {
    archive_.Say("Out of memory!\n");
    return;
  }
  std::memset(entry, 0, sizeof *entry);
  entry->recordOffset = start;
  entry->freeStart = start + kFreeEntrySize;
  entry->freeSize = static_cast<uint32_t>(length - kFreeEntrySize);
  FreeSpaceEntry* tail = archive_.freeSpace.Last();
  archive_.freeSpace.Append(entry);
  archive_.WriteFree(*entry);
  // The list's last entry is the chain's tail; with no entry read, the
  // chain starts here (also when FirstFree pointed at an unreadable record).
  if (!tail) {
    archive_.info.firstFree = start;
    archive_.WriteInfo();
  } else {
    tail->nextFree = start;
    archive_.WriteFree(*tail);
  }
}

}  // namespace nvx::wad
