#pragma once
// Opening a KVS sprite archive: the head, then the chain of entries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/kvs/KvsFormat.h"
#include "formats/kvs/SpriteEntry.h"
#include "shared/IFileSystem.h"

namespace nvx::kvs {

// Reads the sprites in chain order, printing the editor's lines (print may
// be null). On failure out is left empty.
bool ReadKvs(IFileSystem& fs, PrintFunction print, const char* path, std::vector<SpriteEntry>& out);
// The same from the whole file's bytes, read already; prints nothing.
bool ParseKvs(const uint8_t* data, size_t size, std::vector<SpriteEntry>& out);

}  // namespace nvx::kvs
