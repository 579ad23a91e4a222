#pragma once
// The one file-system state of the process.
#include <cstddef>

#include "nvx/core/DirectoryEnumeration.h"
#include "platform/Thread.h"
#include "shared/IKernel.h"
#include "shared/ItemList.h"

namespace nvx::core {

constexpr int kMaxDrives = 26;

struct FileSystemState {
  // Guards everything below but the archiver list: the cache, the drive
  // table, the enumeration and both cursors.
  platform::RecursiveLock lock;
  bool started = false;
  IKernel* kernel = nullptr;
  char currentDir[1024] = {};
  const char* drives[kMaxDrives] = {};
  int driveCount = 0;
  DirectoryEnumeration enumeration;
  int dirCursor = 0;
  int fileCursor = 0;

  // Guards the archiver list and its cursor, held while an archiver is asked.
  platform::RecursiveLock archiverLock;
  ItemList archivers = {};
};

FileSystemState& FsState();

// Reads the process's current directory into the cache and into copy
// (which may be null); false when it cannot be read or does not fit.
bool RefreshCurrentDir(char* copy, size_t capacity);

}  // namespace nvx::core
