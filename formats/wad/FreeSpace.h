#pragma once
// Free-range bookkeeping of an open archive: unlinking a range, taking
// bytes from the front of one, and releasing a region. Each change is
// written at once, unlinks before the records that grow over what they freed.
#include <cstdint>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

class FreeSpace {
 public:
  explicit FreeSpace(WadArchive& archive) : archive_(archive) {}

  void Unlink(FreeSpaceEntry* entry);  // Frees the entry's memory.
  void Take(FreeSpaceEntry* range, uint32_t count);
  void Release(uint32_t start, uint64_t length);

 private:
  bool MergeWithFollowing(uint32_t start, uint64_t length);
  bool GrowPreceding(uint32_t start, uint64_t length);
  void RecordNewRange(uint32_t start, uint64_t length);

  WadArchive& archive_;
};

inline constexpr uint32_t kSmallestRecordedRegion = kFreeEntrySize + 1;

}  // namespace nvx::wad
