/*
 * Loads the archiver modules named by the folders of "Archivers.ini" and puts each one that starts
 * up on the file system's shared archiver list. LoadOne builds a record, looks up the module's
 * four exports, calls its Init and adds the record to the list last, undoing the earlier steps on
 * failure. StopAll has UnloadFirst take records off the front until the list is empty, then closes
 * the configuration. StartAll has to come first, as it sets the kernel the others use.
 */
#include "nvx/archivers/ArchiverManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "nvx/core/ArchiverRecord.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/LoadReasons.h"
#include "platform/Os.h"
#include "shared/Say.h"

namespace nvx {

using core::ArchiverRecord;

ArchiverManager& ArchiverManager::Instance() {
  static ArchiverManager manager;
  return manager;
}

// False means only that the configuration could not be opened; an archiver that fails to load is
// reported and skipped.
bool ArchiverManager::StartAll(IKernel* kernel) {
  kernel_ = kernel;
  Say(kernel_, "<kernel> Starting NVX-Archivers...\n");
  if (!config_.Open(kernel, kernel->GetConfigDir(), "Archivers.ini")) return false;
  ItemList* folders = config_->GetFolders();
  for (void* item = folders->First(); item; item = folders->Next()) {
    // First and Next move a cursor kept in the list itself. It is put back after LoadOne, so the
    // walk goes on from this folder even if loading a module moved it.
    ItemNode* cursor = folders->GetCursor();
    const char* name = static_cast<ConfigFolder*>(item)->name;
    if (LoadOne(name)) Say(kernel_, "<kernel> Loaded archiver %s!\n", name);
    folders->SetCursor(cursor);
  }
  return true;
}

bool ArchiverManager::LoadOne(const char* name) {
  // Each failure below has to free this record and, once the module is loaded, unload that before
  // it.
  auto* record = static_cast<ArchiverRecord*>(kernel_->Alloc(sizeof(ArchiverRecord)));
  if (!record) return false;
  std::memset(record, 0, sizeof *record);
  char path[1024];
  const char sep = platform::kPathSeparator;
  std::snprintf(path, sizeof path, "%s%cSystem%cArchivers%c%s%s", kernel_->GetRootDir(), sep, sep, sep, name,
                platform::kModuleSuffix);
  record->module = kernel_->LoadModule(path);
  if (!record->module) {
    Say(kernel_, "<kernel> The NVX-Archiver-DLL '%s' could not be loaded!%s\n", path, LoadFailureNote().c_str());
    kernel_->Free(record);
    return false;
  }
  auto proc = [&](const char* exportName) { return kernel_->GetModuleProc(record->module, exportName); };
  record->done = reinterpret_cast<ArchiverDoneProc>(proc("Done"));
  record->getArchiverI = reinterpret_cast<GetArchiverIProc>(proc("GetArchiverI"));
  record->supportsExtension = reinterpret_cast<SupportsExtensionProc>(proc("SupportsExtension"));
  record->init = reinterpret_cast<ArchiverInitProc>(proc("Init"));
  if (!record->done || !record->getArchiverI || !record->supportsExtension || !record->init) {
    // Made before the module is unloaded, since the note needs its handle.
    std::string note = MissingExportsNote(kernel_, record->module,
                                          {"GetArchiverI", "SupportsExtension", "Init", "Done"});
    Say(kernel_, "<kernel> DLL '%s' seems not to be an NVX-Archiver!%s\n", path, note.c_str());
    kernel_->UnloadModule(record->module);
    kernel_->Free(record);
    return false;
  }
  // Called while the record is not yet on the list, so a walk of the list never meets an archiver
  // whose Init has not succeeded.
  if (!record->init(kernel_)) {
    Say(kernel_, "<kernel> Cannot init NVX-Archiver '%s'! (Init returned 0)\n", name);
    kernel_->UnloadModule(record->module);
    kernel_->Free(record);
    return false;
  }
  std::snprintf(record->name, sizeof record->name, "%s", name);
  platform::LockGuard guard(core::FileSystemArchiverLock());
  ItemList& list = core::FileSystemArchiverList();
  list.Last();
  // Kept because UnloadFirst removes the record by this id.
  record->listId = list.Add(record);
  return true;
}

void ArchiverManager::UnloadFirst() {
  ArchiverRecord* record;
  {
    // Held only while the record is taken off the list; the module's own functions run after it is
    // released.
    platform::LockGuard guard(core::FileSystemArchiverLock());
    ItemList& list = core::FileSystemArchiverList();
    record = static_cast<ArchiverRecord*>(list.First());
    if (!record) return;
    list.RemoveById(record->listId);
  }
  IArchiver* table = record->getArchiverI();
  const char* reported = table && table->GetName ? table->GetName() : nullptr;
  // Copied now, because the reported text may lie in the module's memory, which is gone after
  // UnloadModule.
  std::string name = reported ? reported : record->name;
  // A failing Done is only reported; the module is unloaded and the record freed all the same.
  if (!record->done()) Say(kernel_, "Errors while closing NVX-Archiver '%s'!", name.c_str());
  kernel_->UnloadModule(record->module);
  kernel_->Free(record);
}

void ArchiverManager::StopAll() {
  Say(kernel_, "<kernel> Unloading NVX-Archivers...\n");
  for (;;) {
    {
      // Released again before UnloadFirst, which takes the lock itself and simply returns if the
      // list has become empty in between.
      platform::LockGuard guard(core::FileSystemArchiverLock());
      if (!core::FileSystemArchiverList().First()) break;
    }
    UnloadFirst();
  }
  config_.Close();
}

}  // namespace nvx
