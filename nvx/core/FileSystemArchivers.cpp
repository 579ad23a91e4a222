// The archiver slots of IFileSystem.
#include <cstring>

#include "nvx/core/ArchiverRecord.h"
#include "nvx/core/FileSystemSlots.h"
#include "nvx/core/FileSystemState.h"

namespace nvx::core::fs {
namespace {

IArchiver* TableOf(const ArchiverRecord* record) { return record->getArchiverI ? record->getArchiverI() : nullptr; }

}  // namespace

IArchiver* GetArchiverForFile(const char* fileName) {
  if (!fileName) return nullptr;
  // Only what follows the last dot counts: "a.tar.gz" asks for "gz". A name without a dot, or
  // ending in one, has no archiver.
  const char* dot = std::strrchr(fileName, '.');
  if (!dot || !dot[1]) return nullptr;
  FileSystemState& state = FsState();
  // Held through the whole walk, including the calls into the archivers, as another walk would
  // move the list's place.
  platform::LockGuard guard(state.archiverLock);
  if (!state.archivers.kernel) return nullptr;  // Never started.
  for (auto* record = static_cast<ArchiverRecord*>(state.archivers.First()); record;
       record = static_cast<ArchiverRecord*>(state.archivers.Next())) {
    // The first record in list order that accepts the extension wins, even if it has no table to
    // give.
    if (record->supportsExtension && record->supportsExtension(dot + 1)) return TableOf(record);
  }
  return nullptr;
}

IArchiver* GetArchiver(int index) {
  if (index < 0) return nullptr;
  FileSystemState& state = FsState();
  platform::LockGuard guard(state.archiverLock);
  if (!state.archivers.kernel) return nullptr;
  auto* record = static_cast<ArchiverRecord*>(state.archivers.First());
  // Counts from 0; past the end, record becomes null and so does the result.
  for (int i = 0; record && i < index; ++i) record = static_cast<ArchiverRecord*>(state.archivers.Next());
  return record ? TableOf(record) : nullptr;
}

}  // namespace nvx::core::fs
