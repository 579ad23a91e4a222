#pragma once
// The engine's entry points for whole archives; content operations are in
// ContentOps.h and ContentIo.h.
#include "formats/wad/ContentIo.h"
#include "formats/wad/ContentOps.h"
#include "formats/wad/WadArchive.h"
#include "formats/wad/WadPath.h"

namespace nvx::wad {

// Writes a new, empty archive at an already completed path (truncating
// what was there); prints the creation messages on failure.
bool WriteNewArchive(IKernel* kernel, IFileSystem* fs, const char* completedPath);

// Completes the path, allocates and opens; null after the engine's message.
// Read-only archives are opened for reading and never written.
WadArchive* OpenArchive(IKernel* kernel, IFileSystem* fs, const char* path, bool readOnly = false);
WadArchive* CreateArchive(IKernel* kernel, IFileSystem* fs, const char* path);
void CloseArchive(WadArchive* archive);

}  // namespace nvx::wad
