/*
 * Opens and closes a WAD archive and moves its records between file and memory. Open reads the
 * head, then walks the FAT chain and the free chain into their tables; a failure on the way goes
 * through Fail, which leaves the tables empty and ready for another try. The write methods encode
 * a record and store it at its own offset. Appended bytes can wait in gathered until Settle writes
 * them, so Settle has to run before the file closes or the archive turns read-only.
 */
#include "formats/wad/WadArchive.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "formats/wad/ChainCycle.h"
#include "formats/wad/ContentOps.h"
#include "formats/wad/RecordWindow.h"
#include "shared/Say.h"

namespace nvx::wad {

WadArchive* WadArchive::New(IKernel* kernel, IFileSystem* fs) {
  void* block = kernel && kernel->Alloc ? kernel->Alloc(static_cast<int>(sizeof(WadArchive))) : nullptr;
  if (!block) {
    nvx::Say(kernel, "Out of memory!\n");
    return nullptr;
  }
  // The object is built inside kernel memory, so Delete must run the destructor itself and give
  // the block back to the same kernel; plain delete would not match.
  auto* archive = new (block) WadArchive;
  archive->kernel = kernel;
  archive->fs = fs;
  archive->fat.Init(kernel);
  archive->freeSpace.Init(kernel);
  archive->contents.Init(kernel, 0);
  return archive;
}

void WadArchive::Delete(WadArchive* archive) {
  if (!archive) return;
  archive->Close();
  // Copied out first because the member may not be read after the destructor.
  IKernel* kernel = archive->kernel;
  archive->~WadArchive();
  kernel->Free(archive);
}

void WadArchive::Say(const char* first, const char* second, const char* third) const {
  nvx::Say(kernel, "%s%s%s", first, second, third);
}

void WadArchive::SayReadFailure(const char* operation) const {
  std::string tail = std::string("' while operation: ") + operation + "!\n";
  Say("Could not read data from WAD-Archive '", path, tail.c_str());
}

void WadArchive::SayWriteFailure(const char* operation) const {
  std::string tail = std::string("' while operation: ") + operation + "!\n";
  Say("Could not write data to WAD-Archive '", path, tail.c_str());
}

void WadArchive::SaySeekFailure() const { Say("Error while setting file pointer of WAD-Archive '", path, "'!\n"); }

void WadArchive::SayIncomplete() const {
  Say("The file '", path, "' is no complete WAD-Archive!\nIt may have been truncated!\n");
}

bool WadArchive::RawSeek(uint64_t position) {
  // Seek takes an int, so larger positions are refused instead of wrapping. Nothing is reported
  // here; SeekTo adds the message.
  return position <= INT_MAX && fs->Seek(file, static_cast<int>(position)) != 0;
}

bool WadArchive::SeekTo(uint64_t position) {
  if (RawSeek(position)) return true;
  SaySeekFailure();
  return false;
}

// Returns the bytes that reached the file, with 0 for a failed seek or a negative result. Callers
// detect failure by comparing this with their count.
uint32_t WadArchive::WriteAt(uint64_t position, const void* bytes, uint32_t count, const char* operation) {
  if (!SeekTo(position)) return 0;
  if (count > INT_MAX) count = INT_MAX;
  int written = count ? fs->Write(file, bytes, static_cast<int>(count)) : 0;
  if (written < 0) written = 0;
  if (static_cast<uint32_t>(written) < count) SayWriteFailure(operation);
  return static_cast<uint32_t>(written);
}

uint32_t WadArchive::ReadAt(uint64_t position, void* bytes, uint32_t count, const char* operation) {
  if (!SeekTo(position)) return 0;
  if (count > INT_MAX) count = INT_MAX;
  int got = count ? fs->Read(file, bytes, static_cast<int>(count)) : 0;
  if (got < 0) got = 0;
  if (static_cast<uint32_t>(got) < count) SayReadFailure(operation);
  return static_cast<uint32_t>(got);
}

// Picks a target other than the current position, so the seek really moves; its result is ignored.
void WadArchive::HandOverWrites() { RawSeek(fs->Tell(file) == 0 ? kHeadSize : 0); }

bool WadArchive::WriteInfo() {
  uint8_t bytes[kInfoSize];
  EncodeInfo(info, bytes);
  return WriteAt(kInfoOffset, bytes, kInfoSize, "writing header") == kInfoSize;
}

bool WadArchive::WriteFat(FatEntry& entry) {
  uint8_t bytes[kFatEntrySize];
  EncodeFat(entry, bytes);
  // Unchanged records cost no write. After a failed write inFile is false, so the next call writes
  // again even if the bytes match the old copy.
  if (entry.inFile && std::memcmp(bytes, entry.fileBytes, kFatEntrySize) == 0) return true;
  entry.inFile = WriteAt(entry.entryOffset, bytes, kFatEntrySize, "updating FAT entry") == kFatEntrySize;
  if (entry.inFile) std::memcpy(entry.fileBytes, bytes, kFatEntrySize);
  return entry.inFile;
}

bool WadArchive::WriteFree(const FreeSpaceEntry& entry, const char* operation) {
  uint8_t bytes[kFreeEntrySize];
  EncodeFree(entry, bytes);
  return WriteAt(entry.recordOffset, bytes, kFreeEntrySize, operation) == kFreeEntrySize;
}

bool WadArchive::Settle() {
  FatEntry* entry = gathered.entry;
  if (!entry) return true;
  // Cleared before the write, so a failed block is dropped and not tried again by the next Settle.
  gathered.entry = nullptr;
  uint32_t count = static_cast<uint32_t>(gathered.bytes.size());
  bool written = WriteAt(gathered.settledDataEnd, gathered.bytes.data(), count, "writing raw data") == count;
  gathered.bytes.clear();
  if (!written) {
    // The entry and the data end go back to their settled values, and handles beyond them are
    // pulled in: with a settled size of 1000, a position of 1200 becomes 1000 and 900 stays.
    entry->size = gathered.settledSize;
    info.dataEnd = gathered.settledDataEnd;
    for (ItemNode* node = contents.first; node; node = node->next) {
      auto* content = static_cast<WadContent*>(node->item);
      if (content->entry == entry && content->position > entry->size) content->position = entry->size;
    }
    return false;
  }
  // The header and FAT entry follow the data, so they are updated only once the bytes they
  // describe are written.
  WriteInfo();
  WriteFat(*entry);
  return true;
}

bool WadArchive::Open(const char* completedPath, bool openReadOnly) {
  std::strncpy(path, completedPath, kPathCapacity - 1);
  path[kPathCapacity - 1] = '\0';
  readOnly = openReadOnly;
  readOnlyReason = readOnly ? "it was opened for reading" : "";
  fatBreak = freeBreak = ChainBreak{};
  file = readOnly ? fs->OpenRead(path) : fs->OpenReadWrite(path);
  if (!file && !readOnly && (file = fs->OpenRead(path)) != nullptr) KeepReadOnly("the file cannot be written");
  if (!file) {
    Say("The WAD-Archive '", path, "' could not be opened!\n");
    return false;
  }
  if (!ReadHead()) return Fail();
  // With no files and no free chain there is nothing to walk.
  if (info.fileCount == 0 && info.firstFree == 0) return true;
  // Tests that the end of the info block can be reached; the window seeks for itself afterwards.
  if (!RawSeek(EndOf(kHeaderSize, header.infoSize))) {
    SayIncomplete();
    return Fail();
  }
  RecordWindow window(fs, file);
  return WalkFat(window) && WalkFree(window) ? true : Fail();
}

void WadArchive::KeepReadOnly(const std::string& reason) {
  // Settling comes first so that bytes already gathered are written before changes are refused.
  Settle();
  readOnly = true;
  readOnlyReason = reason;
}

bool WadArchive::RefusesWrites() const {
  if (!readOnly) return false;
  Say("The WAD-Archive '", path, ("' is not changed: " + readOnlyReason + "!\n").c_str());
  return true;
}

bool WadArchive::ReadHead() {
  uint8_t bytes[kHeaderSize] = {};
  int got = fs->Read(file, bytes, kHeaderSize);
  if (got != static_cast<int>(kHeaderSize)) {
    SayReadFailure("reading header");
    return false;
  }
  DecodeHeader(bytes, header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
    Say("The file '", path, "' is no WAD-Archive!\n");
    return false;
  }
  uint8_t block[kInfoSize] = {};
  // A shorter info block leaves the remaining bytes of block zero, so the fields there decode from
  // zeros; a longer one is read only up to kInfoSize.
  int want = header.infoSize >= kInfoSize ? static_cast<int>(kInfoSize) : static_cast<int>(header.infoSize);
  if (want > 0 && fs->Read(file, block, want) != want) {
    SayReadFailure("reading header");
    return false;
  }
  DecodeInfo(block, info);
  return true;
}

// Both walks stop where the chain comes back to a record it has read, or at
// a record that cannot be read whole; each distinct record lies in the file,
// so a walk ends after at most as many records as the file can hold.
template <typename Entry, uint32_t kSize, typename Table, typename Decode>
bool WadArchive::WalkChain(RecordWindow& window, uint32_t first, Table& table, ChainBreak& stop, const char* operation,
                           uint32_t Entry::*at, uint32_t Entry::*next, Decode decode) {
  CycleDetector cycle(first);
  for (uint32_t offset = first; offset != 0;) {
    uint8_t bytes[kSize];
    RecordWindow::Result read = window.ReadAt(offset, bytes, kSize);
    // An unreachable offset or failed allocation makes the whole open fail. A short read or a
    // cycle only marks the table damaged and keeps the records read so far, so the walk still
    // returns true.
    if (read == RecordWindow::Result::Unreachable) {
      SayIncomplete();
      return false;
    }
    if (read == RecordWindow::Result::Short) {
      SayReadFailure(operation);
      table.damaged = true;
      stop = {true, false, offset};
      break;
    }
    auto* entry = static_cast<Entry*>(kernel->Alloc(static_cast<int>(sizeof(Entry))));
    if (!entry) {
      Say("Out of memory!\n");
      return false;
    }
    std::memset(entry, 0, sizeof *entry);
    decode(bytes, *entry);
    entry->*at = offset;
    table.Append(entry);
    offset = entry->*next;
    if (offset != 0 && cycle.Repeats(offset)) {
      // Records may have been read twice before the cycle shows, so the surplus is dropped from
      // the end. For offsets 100, 200, 300 and back to 200, three records stay and the break notes
      // 200.
      int keep = DistinctPrefix<Entry>(table.List(), offset, cycle.Length(), [at](const Entry* e) { return e->*at; });
      while (table.Count() > keep) {
        Entry* extra = table.Last();
        table.Remove(extra);
        kernel->Free(extra);
      }
      SayReadFailure(operation);
      table.damaged = true;
      // Where the last distinct record points back into the chain.
      stop = {true, true, table.Last() ? table.Last()->*next : offset};
      break;
    }
  }
  return true;
}

bool WadArchive::WalkFat(RecordWindow& window) {
  return WalkChain<FatEntry, kFatEntrySize>(window, info.firstFat, fat, fatBreak, "reading FAT entry",
                                            &FatEntry::entryOffset, &FatEntry::nextFat,
                                            [](const uint8_t* bytes, FatEntry& entry) {
                                              DecodeFat(bytes, entry);
                                              entry.inFile = true;
                                              // The raw bytes are what WriteFat compares against
                                              // to skip unchanged records.
                                              std::memcpy(entry.fileBytes, bytes, kFatEntrySize);
                                            });
}

bool WadArchive::WalkFree(RecordWindow& window) {
  return WalkChain<FreeSpaceEntry, kFreeEntrySize>(window, info.firstFree, freeSpace, freeBreak,
                                                   "reading free-space-entry", &FreeSpaceEntry::recordOffset,
                                                   &FreeSpaceEntry::nextFree, DecodeFree);
}

// Needs an open file. Entries read before the failure are freed with their tables, and the
// constant false lets callers return the result directly.
bool WadArchive::Fail() {
  fs->Close(file);
  file = nullptr;
  fat.Destroy();
  freeSpace.Destroy();
  fat.Init(kernel);
  freeSpace.Init(kernel);
  return false;
}

void WadArchive::Close() {
  while (auto* content = static_cast<WadContent*>(contents.First())) CloseContent(content);
  // Closing contents may still add to the chain, and Settle needs the file and the gathered entry,
  // so both come before the file and tables go. A second Close finds empty lists and a null file.
  Settle();
  if (file) fs->Close(file);
  file = nullptr;
  fat.Destroy();
  freeSpace.Destroy();
  contents.Destroy();
  fat.Init(kernel);
  freeSpace.Init(kernel);
  contents.Init(kernel, 0);
}

}  // namespace nvx::wad
