#include "formats/wad/ContentIo.h"

#include <climits>
#include <memory>

#include "formats/wad/FreeSpace.h"

namespace nvx::wad {

namespace {

constexpr const char* kRawData = "writing raw data";
constexpr const char* kMovingData = "moving raw data";

// Copies the content's bytes to a new place; false when a piece could not
// be read or written, in which case nothing else has changed.
bool CopyBytes(WadArchive& archive, uint32_t from, uint32_t to, uint32_t count) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kMoveBufferSize]);
  for (uint32_t done = 0; done < count;) {
    uint32_t piece = count - done < kMoveBufferSize ? count - done : kMoveBufferSize;
    if (archive.ReadAt(uint64_t{from} + done, buffer.get(), piece, kMovingData) != piece) return false;
    if (archive.WriteAt(uint64_t{to} + done, buffer.get(), piece, kMovingData) != piece) return false;
    done += piece;
  }
  return true;
}

// Moves the content to the first range that holds its grown size, or to
// the end of the used part. The entry points at the copy before the old
// region is released.
bool MoveContent(WadContent* content, uint64_t grownSize) {
  WadArchive& archive = *content->archive;
  FatEntry& entry = *content->entry;
  FreeSpaceEntry* range = archive.freeSpace.FirstFit(grownSize);
  uint32_t place = range ? range->freeStart : archive.info.dataEnd;
  uint32_t oldPlace = entry.dataOffset;
  if (!CopyBytes(archive, oldPlace, place, entry.size)) return false;
  FreeSpace space(archive);
  if (range) {
    space.Take(range, entry.size);
  } else {
    archive.info.dataEnd += entry.size;
    archive.WriteInfo();
  }
  entry.dataOffset = place;
  archive.WriteFat(entry);
  space.Release(oldPlace, entry.size);
  return true;
}

uint32_t WriteRaw(WadContent* content, const void* buffer, uint32_t count) {
  uint64_t at = uint64_t{content->entry->dataOffset} + content->position;
  uint32_t written = content->archive->WriteAt(at, buffer, count, kRawData);
  content->position += count;
  return written;
}

// A range to grow into must begin exactly where the content ends: for an
// empty content whose offset went stale, a range around that offset would
// otherwise be shortened at its front while the bytes land in its middle.
FreeSpaceEntry* RangeBehind(WadArchive& archive, uint64_t end, uint64_t growth) {
  FreeSpaceEntry* range = archive.freeSpace.RangeAt(end, growth);
  return range && range->freeStart == end ? range : nullptr;
}

// An append to the content that ends at DataEnd, while the archive gathers
// appends and no other content's bytes are held back.
bool CanGather(const WadContent* content, uint32_t count) {
  const WadArchive& archive = *content->archive;
  const FatEntry& entry = *content->entry;
  return archive.gatherAppends && !archive.readOnly && content->position == entry.size &&
         EndOf(entry.dataOffset, entry.size) == archive.info.dataEnd && EndOf(archive.info.dataEnd, count) <= INT_MAX &&
         (!archive.gathered.entry || archive.gathered.entry == &entry);
}

uint32_t Gather(WadContent* content, const void* buffer, uint32_t count) {
  WadArchive& archive = *content->archive;
  FatEntry& entry = *content->entry;
  GatheredGrowth& held = archive.gathered;
  if (!held.entry) {
    held.entry = &entry;
    held.settledSize = entry.size;
    held.settledDataEnd = archive.info.dataEnd;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  held.bytes.insert(held.bytes.end(), bytes, bytes + count);
  entry.size += count;
  archive.info.dataEnd += count;
  content->position += count;
  if (held.bytes.size() >= kGatherLimit && !archive.Settle()) return 0;
  return count;
}

}  // namespace

bool SettleWrites(WadArchive* archive) { return !archive || archive->Settle(); }

uint32_t ContentSize(const WadContent* content) { return content ? content->entry->size : 0; }
uint32_t ContentPosition(const WadContent* content) { return content ? content->position : 0; }

bool SeekContent(WadContent* content, uint32_t position) {
  if (!content || position > content->entry->size) return false;
  content->position = position;
  return true;
}

uint32_t ReadContent(WadContent* content, void* buffer, uint32_t count) {
  if (!content || !buffer) return 0;
  const FatEntry& entry = *content->entry;
  uint32_t left = content->position >= entry.size ? 0 : entry.size - content->position;
  if (count > left) count = left;
  if (count > INT_MAX) count = INT_MAX;
  if (count == 0) return 0;
  WadArchive& archive = *content->archive;
  archive.Settle();
  if (!archive.SeekTo(uint64_t{entry.dataOffset} + content->position)) return 0;
  content->position += count;
  int got = archive.fs->Read(archive.file, buffer, static_cast<int>(count));
  return got > 0 ? static_cast<uint32_t>(got) : 0;
}

const char* ReadContentLine(WadContent* content) {
  if (!content) return nullptr;
  WadArchive& archive = *content->archive;
  archive.Settle();
  if (!archive.SeekTo(uint64_t{content->entry->dataOffset} + content->position)) return nullptr;
  const char* line = archive.fs->ReadLine(archive.file);
  content->position = static_cast<uint32_t>(archive.fs->Tell(archive.file)) - content->entry->dataOffset;
  return line;
}

// Appends at the end may be gathered (see GatheredGrowth). Otherwise growth writes the bytes first, then the info block or the range that
// gives up the space, and the entry with its new size last, so the entry
// never claims bytes that are not yet covered by DataEnd or taken from a range.
uint32_t WriteContent(WadContent* content, const void* buffer, uint32_t count) {
  if (!content || !buffer || count == 0 || content->archive->RefusesWrites()) return 0;
  WadArchive& archive = *content->archive;
  FatEntry& entry = *content->entry;
  if (CanGather(content, count)) return Gather(content, buffer, count);
  if (!archive.Settle()) return 0;
  if (CanGather(content, count)) return Gather(content, buffer, count);
  uint64_t end = uint64_t{content->position} + count;
  if (end <= entry.size) return WriteRaw(content, buffer, count);
  if (uint64_t{entry.dataOffset} + end > INT_MAX) {
    archive.SayWriteFailure(kRawData);
    return 0;
  }
  for (bool moved = false;; moved = true) {
    uint64_t contentEnd = EndOf(entry.dataOffset, entry.size);
    uint32_t growth = static_cast<uint32_t>(end - entry.size);
    if (contentEnd == archive.info.dataEnd) {
      uint32_t written = WriteRaw(content, buffer, count);
      archive.info.dataEnd += growth;
      archive.WriteInfo();
      entry.size += growth;
      archive.WriteFat(entry);
      return written;
    }
    if (FreeSpaceEntry* range = RangeBehind(archive, contentEnd, growth)) {
      FreeSpace(archive).Take(range, growth);
      uint32_t written = WriteRaw(content, buffer, count);
      entry.size += growth;
      archive.WriteFat(entry);
      return written;
    }
    if (moved || !MoveContent(content, end)) return 0;
    if (uint64_t{entry.dataOffset} + end > INT_MAX) return 0;
  }
}

}  // namespace nvx::wad
