#pragma once
// The fixed parts of a KVS sprite archive.
#include <cstdint>

namespace nvx::kvs {

using PrintFunction = void (*)(const char* text);

constexpr char kKvsMagic[8] = {'K', 'V', 'S', 'P', 'R', 'I', 'T', 'E'};
constexpr uint32_t kKvsVersion = 1;
constexpr uint32_t kFirstSpriteOffset = 20;
constexpr uint32_t kEmptyFirstSprite = 18;  // what "Create" writes
constexpr uint32_t kSpriteEntrySize = 78;   // the next offset and the record
constexpr uint32_t kMaxSpriteCount = 65535;

}  // namespace nvx::kvs
