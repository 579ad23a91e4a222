/*
 * Converts the archive's records between their in-memory structs and fixed little-endian file
 * bytes. Each Encode and Decode pair must use the same offsets, and fields go one by one so that
 * struct padding and host byte order never reach the file.
 */
#include "formats/wad/WadRecords.h"

#include <cstring>

namespace nvx::wad {

uint32_t LoadU32(const uint8_t* bytes) {
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not shift
  // into a sign bit. Bytes 28 00 00 00 in hex give 40.
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void StoreU32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

void EncodeHeader(const WadHeader& header, uint8_t out[kHeaderSize]) {
  std::memcpy(out, header.magic, sizeof header.magic);
  StoreU32(out + 12, header.version);
  StoreU32(out + 16, header.infoSize);
}

void DecodeHeader(const uint8_t in[kHeaderSize], WadHeader& header) {
  std::memcpy(header.magic, in, sizeof header.magic);
  header.version = LoadU32(in + 12);
  header.infoSize = LoadU32(in + 16);
}

void EncodeInfo(const WadInfo& info, uint8_t out[kInfoSize]) {
  StoreU32(out + 0, info.dataEnd);
  StoreU32(out + 4, info.fatEntrySize);
  StoreU32(out + 8, info.fileCount);
  StoreU32(out + 12, info.firstFat);
  StoreU32(out + 16, info.firstFree);
}

void DecodeInfo(const uint8_t in[kInfoSize], WadInfo& info) {
  info.dataEnd = LoadU32(in + 0);
  info.fatEntrySize = LoadU32(in + 4);
  info.fileCount = LoadU32(in + 8);
  info.firstFat = LoadU32(in + 12);
  info.firstFree = LoadU32(in + 16);
}

void EncodeFat(const FatEntry& entry, uint8_t out[kFatEntrySize]) {
  StoreU32(out + 0, entry.reserved);
  // Exactly 32 bytes go out, filling offsets 4 to 35; the extra terminator byte in memory is not
  // stored.
  std::memcpy(out + 4, entry.name, kNameBytes);
  StoreU32(out + 36, entry.size);
  StoreU32(out + 40, entry.dataOffset);
  StoreU32(out + 44, entry.openCount);
  StoreU32(out + 48, entry.nextFat);
}

// Fills only the fields stored in the file. The record's offset, list node and state flags stay as
// they were, so the caller has to set them.
void DecodeFat(const uint8_t in[kFatEntrySize], FatEntry& entry) {
  entry.reserved = LoadU32(in + 0);
  std::memcpy(entry.name, in + 4, kNameBytes);
  entry.name[kNameBytes] = '\0';
  entry.size = LoadU32(in + 36);
  entry.dataOffset = LoadU32(in + 40);
  entry.openCount = LoadU32(in + 44);
  entry.nextFat = LoadU32(in + 48);
}

void EncodeFree(const FreeSpaceEntry& entry, uint8_t out[kFreeEntrySize]) {
  StoreU32(out + 0, entry.reserved);
  // The size precedes the start in the file, at offsets 4 and 8.
  StoreU32(out + 4, entry.freeSize);
  StoreU32(out + 8, entry.freeStart);
  StoreU32(out + 12, entry.nextFree);
}

void DecodeFree(const uint8_t in[kFreeEntrySize], FreeSpaceEntry& entry) {
  entry.reserved = LoadU32(in + 0);
  entry.freeSize = LoadU32(in + 4);
  entry.freeStart = LoadU32(in + 8);
  entry.nextFree = LoadU32(in + 12);
}

}  // namespace nvx::wad
