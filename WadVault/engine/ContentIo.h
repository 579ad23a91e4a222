#pragma once
// Reading, writing and positioning inside one open content.
#include <cstdint>

#include "WadVault/engine/WadArchive.h"

namespace nvx::wad {

inline constexpr uint32_t kMoveBufferSize = 32768;

uint32_t ContentSize(const WadContent* content);
uint32_t ContentPosition(const WadContent* content);
bool SeekContent(WadContent* content, uint32_t position);
uint32_t ReadContent(WadContent* content, void* buffer, uint32_t count);
const char* ReadContentLine(WadContent* content);
// Gives the bytes the file system took; a shortfall is also printed.
uint32_t WriteContent(WadContent* content, const void* buffer, uint32_t count);

}  // namespace nvx::wad
