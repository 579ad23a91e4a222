#pragma once
// The records of a WAD archive and their little-endian file encoding.
#include <cstddef>
#include <cstdint>

struct ItemNode;

namespace nvx::wad {

inline constexpr char kMagic[12] = {'K', 'V', 'A', 'R', 'C', 'H', 'I', 'V', 'F', 'I', 'L', 'E'};
inline constexpr uint32_t kHeaderSize = 20;
inline constexpr uint32_t kInfoSize = 20;
inline constexpr uint32_t kHeadSize = kHeaderSize + kInfoSize;
inline constexpr uint32_t kFatEntrySize = 52;
inline constexpr uint32_t kFreeEntrySize = 16;
inline constexpr uint32_t kNameBytes = 32;
inline constexpr uint32_t kMaxNameLength = 31;
inline constexpr uint32_t kInfoOffset = kHeaderSize;

struct WadHeader {
  char magic[12];
  uint32_t version;
  uint32_t infoSize;
};

struct WadInfo {
  uint32_t dataEnd;
  uint32_t fatEntrySize;
  uint32_t fileCount;
  uint32_t firstFat;
  uint32_t firstFree;
};

// The 52 file bytes first, then where the record lies, its list node and
// the record's bytes as the file last got them from the engine.
struct FatEntry {
  uint32_t reserved;
  char name[kNameBytes + 1];  // The extra byte keeps a 32-byte name terminated in memory.
  uint32_t size;
  uint32_t dataOffset;
  uint32_t openCount;
  uint32_t nextFat;
  uint32_t entryOffset;
  int listId;
  ItemNode* node;
  bool inFile;   // fileBytes holds what lies at entryOffset.
  bool pending;  // Being written: in the file but not yet linked into the chain.
  uint8_t fileBytes[kFatEntrySize];
};

struct FreeSpaceEntry {
  uint32_t reserved;
  uint32_t freeSize;
  uint32_t freeStart;
  uint32_t nextFree;
  uint32_t recordOffset;
  int listId;
  ItemNode* node;
};

uint32_t LoadU32(const uint8_t* bytes);
void StoreU32(uint8_t* bytes, uint32_t value);

void EncodeHeader(const WadHeader& header, uint8_t out[kHeaderSize]);
void DecodeHeader(const uint8_t in[kHeaderSize], WadHeader& header);
void EncodeInfo(const WadInfo& info, uint8_t out[kInfoSize]);
void DecodeInfo(const uint8_t in[kInfoSize], WadInfo& info);
void EncodeFat(const FatEntry& entry, uint8_t out[kFatEntrySize]);
void DecodeFat(const uint8_t in[kFatEntrySize], FatEntry& entry);
void EncodeFree(const FreeSpaceEntry& entry, uint8_t out[kFreeEntrySize]);
void DecodeFree(const uint8_t in[kFreeEntrySize], FreeSpaceEntry& entry);

// End of a region as a 64-bit value, so offsets near 4 GiB cannot wrap.
inline uint64_t EndOf(uint32_t start, uint32_t size) { return uint64_t{start} + size; }

}  // namespace nvx::wad
