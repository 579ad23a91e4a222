#pragma once
// One loaded archiver in the file system's archiver list.
#include "shared/IArchiver.h"

namespace nvx::core {

struct ArchiverRecord {
  int listId;
  ModuleHandle module;
  ArchiverDoneProc done;
  GetArchiverIProc getArchiverI;
  SupportsExtensionProc supportsExtension;
  ArchiverInitProc init;
  char name[256];
};

}  // namespace nvx::core
