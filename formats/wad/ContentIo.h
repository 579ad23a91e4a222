#pragma once
// Reading, writing and positioning inside one open content.
#include <cstdint>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

inline constexpr uint32_t kMoveBufferSize = 32768;

uint32_t ContentSize(const WadContent* content);
uint32_t ContentPosition(const WadContent* content);
bool SeekContent(WadContent* content, uint32_t position);
uint32_t ReadContent(WadContent* content, void* buffer, uint32_t count);
const char* ReadContentLine(WadContent* content);
// Gives the bytes the file system took, or for gathered appends the bytes
// held back (a later write that sends them out gives 0 when they could not
// be written); a shortfall is also printed.
uint32_t WriteContent(WadContent* content, const void* buffer, uint32_t count);
// Sends out the appends held back; false when they could not be written.
bool SettleWrites(WadArchive* archive);

}  // namespace nvx::wad
