#pragma once
// Saving a KVS sprite archive and making the empty one of "Create".
#include <cstdint>
#include <vector>

#include "formats/kvs/KvsFormat.h"
#include "formats/kvs/SpriteEntry.h"
#include "shared/IFileSystem.h"

namespace nvx::kvs {

// The whole file: head with FirstSprite 20, then each entry's next offset
// (its own offset + 78) and record, in the given order.
std::vector<uint8_t> EncodeKvs(const std::vector<SpriteEntry>& sprites);
// The 20 bytes of an empty archive: magic, 1, 0, 18.
std::vector<uint8_t> EncodeEmptyKvs();

// Both print the editor's lines (print may be null); a short write fails.
bool SaveKvs(IFileSystem& fs, PrintFunction print, const char* path, const std::vector<SpriteEntry>& sprites);
bool CreateKvs(IFileSystem& fs, PrintFunction print, const char* path);

}  // namespace nvx::kvs
