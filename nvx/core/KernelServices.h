#pragma once
// The kernel's services: the master IKernel table and its ring of copies,
// the module loader, the clock, path normalisation and the file system.
#include <cstddef>

#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/ItemList.h"

namespace nvx::platform {
class RecursiveLock;
}

namespace nvx::core {

// Clears the master table, fills every slot that needs no later stage,
// sets the clock to 500 units a second and refreshes the ring. Creates the
// module list and the kernel's setup entries on the first call.
void InitKernelTable(const char* rootDir, const char* configDir);
IKernel* MasterTable();  // Later stages fill their slots here, then RefreshRing.
IKernel* NextTableCopy();
void RefreshRing();
void SetRootDir(const char* rootDir);
void SetConfigDir(const char* configDir);

void SetPrintService(void (*print)(const char*));
bool StartFileSystem();
void StopFileSystem();
IFileSystem* FileSystemTable();
// Items are ArchiverRecord*, in load order; usable once the file system has
// started, until it stops.
ItemList& FileSystemArchiverList();
// Held by whoever changes or walks the archiver list.
platform::RecursiveLock& FileSystemArchiverLock();
// Hands what was written to a file of the file system to the operating
// system (the log is kept live this way); false when that failed.
bool FlushFile(FileHandle* file);

bool NormalizePath(char* path, size_t capacity);
void UnloadAllModules();
void ReleaseKernelSetup();

bool ShutdownRequested();
void ClearShutdown();

}  // namespace nvx::core
