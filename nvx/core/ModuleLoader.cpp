#include "nvx/core/ModuleLoader.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "nvx/core/KernelServices.h"
#include "nvx/core/ModuleRecord.h"
#include "platform/Os.h"
#include "shared/TextCompare.h"

namespace nvx::core {
namespace {

using Lock = std::unique_lock<std::mutex>;

thread_local char tLoadFailure[512] = "";

void KeepFailure(const char* reason) { std::snprintf(tLoadFailure, sizeof tLoadFailure, "%s", reason); }

// mutex guards both lists (with their cursors) and every record's count and
// state. It is never held while a module's code runs, so DLLInit and
// DLLClose may load, unload or wait for anything; a load of a path that
// another thread is loading or closing waits on changed instead.
struct Loader {
  std::mutex mutex;
  std::condition_variable changed;
  IKernel* kernel = nullptr;
  ItemList modules = {};  // Ready records, in the order they were loaded.
  ItemList pending = {};  // Records being loaded or closed.
};

// Never destroyed: program threads may still unload while the process ends.
Loader& L() {
  static auto* loader = new Loader;
  return *loader;
}

template <typename Match>
ModuleRecord* Find(ItemList& list, Match match) {
  for (auto* record = static_cast<ModuleRecord*>(list.First()); record;
       record = static_cast<ModuleRecord*>(list.Next())) {
    if (match(record)) return record;
  }
  return nullptr;
}

ModuleRecord* ReadyByHandle(ModuleHandle module) {
  return Find(L().modules, [module](ModuleRecord* r) { return r->module == module; });
}

ModuleRecord* NewPendingRecord(const char* path) {
  Loader& loader = L();
  auto* record = static_cast<ModuleRecord*>(loader.kernel->Alloc(sizeof(ModuleRecord)));
  if (!record) return nullptr;
  std::memset(record, 0, sizeof *record);
  std::snprintf(record->path, sizeof record->path, "%s", path);
  record->referenceCount = 1;
  record->state = ModuleState::Loading;
  record->owner = platform::CurrentThreadId();
  loader.pending.Last();
  record->pendingId = loader.pending.Add(record);
  if (record->pendingId == 0) {
    loader.kernel->Free(record);
    return nullptr;
  }
  return record;
}

// Takes a record out of transition and frees it; waiters look again.
void DropPending(ModuleRecord* record) {
  Loader& loader = L();
  loader.pending.RemoveById(record->pendingId);
  loader.kernel->Free(record);
  loader.changed.notify_all();
}

bool OwnedHere(const ModuleRecord* record) { return record->owner == platform::CurrentThreadId(); }

// Waits while path is in transition. False: it is this thread's own load
// or close, which cannot be waited for.
bool AwaitPath(Lock& lock, const char* path) {
  Loader& loader = L();
  while (
      ModuleRecord* busy = Find(loader.pending, [path](ModuleRecord* r) { return SameIgnoringCase(r->path, path); })) {
    if (OwnedHere(busy)) return false;
    loader.changed.wait(lock);
  }
  return true;
}

// Waits while another record in transition holds the same library.
bool AwaitHandle(Lock& lock, ModuleRecord* self, ModuleHandle module) {
  Loader& loader = L();
  auto same = [self, module](ModuleRecord* r) { return r != self && r->module == module; };
  while (ModuleRecord* busy = Find(loader.pending, same)) {
    if (OwnedHere(busy)) return false;
    loader.changed.wait(lock);
  }
  return true;
}

bool BindAndInit(ModuleRecord* record) {
  ModuleHandle module = record->module;
  auto init = reinterpret_cast<DLLInitProc>(platform::ModuleSymbol(module, "DLLInit"));
  record->close = reinterpret_cast<DLLCloseProc>(platform::ModuleSymbol(module, "DLLClose"));
  if (!init || !record->close) {
    KeepFailure(!init ? "missing export DLLInit" : "missing export DLLClose");
    return false;
  }
  if (init(NextTableCopy(), module)) return true;
  KeepFailure("DLLInit returned 0");
  return false;
}

// The library is open and the record pending: share an existing load of
// the same file, or initialise it and move the record into the list.
ModuleHandle Finish(Lock& lock, ModuleRecord* record, ModuleHandle module) {
  Loader& loader = L();
  bool mayWait = AwaitHandle(lock, record, module);
  if (ModuleRecord* same = mayWait ? ReadyByHandle(module) : nullptr) {
    ++same->referenceCount;  // The same file reached by another name.
    DropPending(record);
    lock.unlock();
    platform::CloseModule(module);
    return module;
  }
  record->module = module;
  lock.unlock();
  if (!mayWait) KeepFailure("it is being loaded or closed by this thread");
  bool ready = mayWait && BindAndInit(record);
  lock.lock();
  if (ready) {
    loader.modules.Last();
    record->listId = loader.modules.Add(record);
    if (record->listId != 0) {
      loader.pending.RemoveById(record->pendingId);
      record->state = ModuleState::Ready;
      loader.changed.notify_all();
      return module;
    }
    KeepFailure("the module list is full");
    lock.unlock();
    record->close();  // No node to keep it in: undo the load.
    lock.lock();
  }
  DropPending(record);
  lock.unlock();
  platform::CloseModule(module);
  return nullptr;
}

}  // namespace

void CreateModuleList(IKernel* kernel) {
  Loader& loader = L();
  Lock lock(loader.mutex);
  if (loader.kernel) return;
  loader.kernel = kernel;
  loader.modules.Init(kernel, 100);
  loader.pending.Init(kernel, 10);
}

ModuleHandle LoadModule(const char* path) {
  Loader& loader = L();
  KeepFailure(path ? "" : "no path");
  if (!path) return nullptr;
  char normalized[1024];
  std::snprintf(normalized, sizeof normalized, "%s", path);
  NormalizePath(normalized, sizeof normalized);

  Lock lock(loader.mutex);
  if (!loader.kernel || !AwaitPath(lock, normalized)) {
    KeepFailure(loader.kernel ? "it is being loaded or closed by this thread" : "no module list yet");
    return nullptr;
  }
  auto samePath = [&normalized](ModuleRecord* r) { return SameIgnoringCase(r->path, normalized); };
  if (ModuleRecord* known = Find(loader.modules, samePath)) {
    ++known->referenceCount;
    return known->module;
  }
  ModuleRecord* record = NewPendingRecord(normalized);
  if (!record) {
    KeepFailure("out of memory");
    return nullptr;
  }
  lock.unlock();
  void* module = platform::OpenModule(normalized);
  lock.lock();
  if (!module) {
    KeepFailure(platform::LastModuleError());
    DropPending(record);
    return nullptr;
  }
  return Finish(lock, record, module);
}

void* GetModuleProc(ModuleHandle module, const char* name) {
  Loader& loader = L();
  Lock lock(loader.mutex);
  // An unloaded handle must not reach the system loader. A module still in
  // its DLLInit may look up its own exports.
  auto usable = [module](ModuleRecord* r) { return r->module == module && r->state == ModuleState::Loading; };
  if (!module || !name || !(ReadyByHandle(module) || Find(loader.pending, usable))) return nullptr;
  return platform::ModuleSymbol(module, name);
}

NvxFlag UnloadModule(ModuleHandle module) {
  Loader& loader = L();
  Lock lock(loader.mutex);
  ModuleRecord* record = module ? ReadyByHandle(module) : nullptr;
  if (!record) return 0;
  if (--record->referenceCount > 0) return 1;
  loader.modules.RemoveById(record->listId);
  record->state = ModuleState::Closing;
  record->owner = platform::CurrentThreadId();
  loader.pending.Last();
  record->pendingId = loader.pending.Add(record);
  lock.unlock();
  record->close();
  platform::CloseModule(record->module);
  lock.lock();
  if (record->pendingId != 0) loader.pending.RemoveById(record->pendingId);
  loader.kernel->Free(record);
  loader.changed.notify_all();
  return 1;
}

void UnloadAllModules() {
  Loader& loader = L();
  while (true) {
    ModuleHandle first = nullptr;
    {
      Lock lock(loader.mutex);
      if (!loader.kernel) return;
      if (auto* record = static_cast<ModuleRecord*>(loader.modules.First())) first = record->module;
    }
    if (!first) return;
    UnloadModule(first);
  }
}

int ModuleReferenceCount(ModuleHandle module) {
  Lock lock(L().mutex);
  ModuleRecord* record = module ? ReadyByHandle(module) : nullptr;
  return record ? record->referenceCount : 0;
}

const char* LastLoadFailure() { return tLoadFailure; }

}  // namespace nvx::core
