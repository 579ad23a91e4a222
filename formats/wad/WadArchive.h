#pragma once
// One open WAD archive: the copies of header and info block, the file
// handle, the FAT, free and open-content lists, and the write-backs that
// every operation goes through. The file is reached only through IFileSystem.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/wad/FatTable.h"
#include "formats/wad/FreeTable.h"
#include "formats/wad/RecordWindow.h"
#include "formats/wad/WadRecords.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/ItemList.h"

namespace nvx::wad {

inline constexpr int kPathCapacity = 1024;
inline constexpr uint32_t kGatherLimit = 1 << 20;

class WadArchive;

// Where a chain walk at open stopped before its end: at a record that the
// file does not hold whole, or where the chain came back to a record read.
struct ChainBreak {
  bool early = false;
  bool circle = false;
  uint32_t offset = 0;
};

struct WadContent {
  int32_t listId;
  uint32_t position;
  WadArchive* archive;
  FatEntry* entry;
  ItemNode* node;
};

// Bytes appended to the content that ends at DataEnd, held back until the
// write that makes them reachable: they reach the file first, then the info
// block that covers them and the content's record that counts them.
struct GatheredGrowth {
  FatEntry* entry = nullptr;  // null while nothing is held
  uint32_t settledSize = 0;   // the content's size as the file has it
  uint32_t settledDataEnd = 0;
  std::vector<uint8_t> bytes;  // from settledDataEnd on
};

class WadArchive {
 public:
  // Allocated with the kernel's Alloc; prints "Out of memory!\n" on failure.
  static WadArchive* New(IKernel* kernel, IFileSystem* fs);
  static void Delete(WadArchive* archive);  // Closes it first if open.

  // Read-only, the file is opened for reading and nothing is ever written:
  // OpenCount stays as the file has it. A file that cannot be opened for
  // writing is opened read-only without a word; writes are refused then.
  bool Open(const char* completedPath, bool readOnly = false);
  // Makes an open archive read-only from now on, for the reason given.
  void KeepReadOnly(const std::string& reason);
  // True, after a line naming the reason, when the archive is read-only.
  bool RefusesWrites() const;
  void Close();
  bool IsOpen() const { return file != nullptr; }

  // Messages, each handed to the kernel's Print as one text.
  void Say(const char* first, const char* second = "", const char* third = "") const;
  void SayReadFailure(const char* operation) const;
  void SayWriteFailure(const char* operation) const;
  void SaySeekFailure() const;

  // Positions the file; prints the set-file-pointer message on failure.
  bool SeekTo(uint64_t position);
  // Seek then write; prints the seek or short-write message. Gives the bytes written.
  uint32_t WriteAt(uint64_t position, const void* bytes, uint32_t count, const char* operation);
  // Seek then read; prints the seek or short-read message. Gives the bytes read.
  uint32_t ReadAt(uint64_t position, void* bytes, uint32_t count, const char* operation);

  // Moves the file position away, which makes the file system hand its
  // pending writes to the file, so that other readers see them.
  void HandOverWrites();

  bool WriteInfo();
  // Skips a record whose bytes the file holds already.
  bool WriteFat(FatEntry& entry);
  bool WriteFree(const FreeSpaceEntry& entry, const char* operation = "updating free space entry");

  // Writes what appends held back, then the info block and the record that
  // make it reachable. False when the bytes could not be written: nothing
  // covers them then, and the content is as long as the file says again.
  bool Settle();

  int listId = 0;
  char path[kPathCapacity] = {};
  WadHeader header{};
  WadInfo info{};
  FileHandle* file = nullptr;
  FatTable fat;
  FreeTable freeSpace;
  ItemList contents{};  // Open WadContent handles.
  bool readOnly = false;
  std::string readOnlyReason;  // Why writes are refused, for the line that says so.
  // Appends at the end are held back up to kGatherLimit bytes and written
  // in one piece; off, every write reaches the file at once.
  bool gatherAppends = false;
  GatheredGrowth gathered;
  ChainBreak fatBreak;
  ChainBreak freeBreak;

  IKernel* kernel = nullptr;
  IFileSystem* fs = nullptr;

 private:
  bool ReadHead();
  bool WalkFat(RecordWindow& window);
  bool WalkFree(RecordWindow& window);
  // One chain of records from first into table; decode fills a record from
  // its bytes, at and next name its own offset and the next one.
  template <typename Entry, uint32_t kSize, typename Table, typename Decode>
  bool WalkChain(RecordWindow& window, uint32_t first, Table& table, ChainBreak& stop, const char* operation,
                 uint32_t Entry::*at, uint32_t Entry::*next, Decode decode);
  bool RawSeek(uint64_t position);
  bool Fail();  // Closes the file and drops what was read; gives false.
  void SayIncomplete() const;
};

}  // namespace nvx::wad
