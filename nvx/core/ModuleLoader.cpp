#include "nvx/core/ModuleLoader.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "nvx/core/KernelServices.h"
#include "nvx/core/ModuleRecord.h"
#include "platform/Os.h"

namespace nvx::kernel {
namespace {

ItemList gModules;
IKernel* gKernel = nullptr;

// Guards the module list (with its cursor) and every record's reference
// count. It is re-entrant and held across DLLInit and DLLClose, so a module
// may load or unload other modules from there; a load of one path never
// runs DLLInit twice. A DLLInit that waits for another thread which itself
// loads a module would deadlock; no module of this system does that.
// Never destroyed: program threads may still unload while the process ends.
platform::RecursiveLock& ModuleLock() {
  static auto* lock = new platform::RecursiveLock;
  return *lock;
}

ModuleRecord* FindByPath(const char* path) {
  for (auto* record = static_cast<ModuleRecord*>(gModules.First()); record;
       record = static_cast<ModuleRecord*>(gModules.Next())) {
    if (strcasecmp(record->path, path) == 0) return record;
  }
  return nullptr;
}

ModuleRecord* FindByHandle(ModuleHandle module) {
  for (auto* record = static_cast<ModuleRecord*>(gModules.First()); record;
       record = static_cast<ModuleRecord*>(gModules.Next())) {
    if (record->module == module) return record;
  }
  return nullptr;
}

ModuleRecord* NewRecord(const char* path) {
  auto* record = static_cast<ModuleRecord*>(gKernel->Alloc(sizeof(ModuleRecord)));
  if (!record) return nullptr;
  std::memset(record, 0, sizeof *record);
  std::snprintf(record->path, sizeof record->path, "%s", path);
  record->referenceCount = 1;
  return record;
}

// Binds a freshly loaded library and runs its DLLInit; false unloads it.
bool BindAndInit(ModuleRecord* record, void* module) {
  auto init = reinterpret_cast<DLLInitProc>(platform::ModuleSymbol(module, "DLLInit"));
  auto close = reinterpret_cast<DLLCloseProc>(platform::ModuleSymbol(module, "DLLClose"));
  if (!init || !close || !init(NextTableCopy(), module)) {
    platform::CloseModule(module);
    return false;
  }
  record->module = module;
  record->close = close;
  return true;
}

}  // namespace

void CreateModuleList(IKernel* kernel) {
  platform::LockGuard guard(ModuleLock());
  if (gKernel) return;
  gKernel = kernel;
  gModules.Init(kernel, 100);
}

ModuleHandle LoadModule(const char* path) {
  if (!path || !gKernel) return nullptr;
  char normalized[1024];
  std::snprintf(normalized, sizeof normalized, "%s", path);
  NormalizePath(normalized, sizeof normalized);

  platform::LockGuard guard(ModuleLock());
  if (ModuleRecord* known = FindByPath(normalized)) {
    ++known->referenceCount;
    return known->module;
  }
  void* module = platform::OpenModule(normalized);
  if (!module) return nullptr;
  // The same file reached by another name is the same module.
  if (ModuleRecord* same = FindByHandle(module)) {
    platform::CloseModule(module);
    ++same->referenceCount;
    return module;
  }
  ModuleRecord* record = NewRecord(normalized);
  if (!record) {
    platform::CloseModule(module);
    return nullptr;
  }
  if (!BindAndInit(record, module)) {
    gKernel->Free(record);
    return nullptr;
  }
  gModules.Last();
  record->listId = gModules.Add(record);
  if (record->listId == 0) {  // No node to keep it: undo the load.
    record->close();
    platform::CloseModule(record->module);
    gKernel->Free(record);
    return nullptr;
  }
  return record->module;
}

void* GetModuleProc(ModuleHandle module, const char* name) {
  platform::LockGuard guard(ModuleLock());
  // An unloaded handle must not reach the system loader.
  if (!module || !name || !FindByHandle(module)) return nullptr;
  return platform::ModuleSymbol(module, name);
}

NvxFlag UnloadModule(ModuleHandle module) {
  platform::LockGuard guard(ModuleLock());
  ModuleRecord* record = module ? FindByHandle(module) : nullptr;
  if (!record) return 0;
  if (--record->referenceCount > 0) return 1;
  // Out of the list first, so a DLLClose that calls back finds it gone.
  gModules.RemoveById(record->listId);
  record->close();
  platform::CloseModule(record->module);
  gKernel->Free(record);
  return 1;
}

void UnloadAllModules() {
  platform::LockGuard guard(ModuleLock());
  if (!gKernel) return;
  while (auto* record = static_cast<ModuleRecord*>(gModules.First())) UnloadModule(record->module);
}

int ModuleReferenceCount(ModuleHandle module) {
  platform::LockGuard guard(ModuleLock());
  ModuleRecord* record = module ? FindByHandle(module) : nullptr;
  return record ? record->referenceCount : 0;
}

}  // namespace nvx::kernel
