/*
 * Keeps the list of devices named in Devices.ini and starts, shares and stops their modules. Level
 * 0 builds the list: each module is loaded once to learn its kind, level and name, then unloaded,
 * and accepted ones get a record. Startup devices are started with their level, others at the
 * first OpenDevice; a use count per record decides when Done is called and the module goes.
 * Callers reach the manager through a table of plain functions that forward to the single
 * instance. lock_ guards the list and its cursor, which At moves, so code that walks the list
 * holds it.
 */
#include "nvx/devices/DeviceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "nvx/kernel/LoadReasons.h"
#include "nvx/programs/ProgramHandler.h"
#include "platform/Os.h"
#include "shared/IFileSystem.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx {
namespace {

// The table holds plain function pointers, which carry no object, so the slot functions fetch the
// instance here.
DeviceManager& Manager() { return DeviceManager::Instance(); }
const char* SlotName() { return "Device Controller"; }
const char* SlotVersion() { return "1.0c MT"; }
const char* SlotAuthor() { return "The NVX developers"; }
void SlotReserved() {}
void SlotRelease(IComponent* device) { Manager().ReleaseDevice(device); }
const char* SlotDeviceName(int index) { return Manager().GetDeviceName(index); }
int SlotDeviceKind(int index) { return Manager().GetDeviceKind(index); }
IComponent* SlotOpen(int index) { return Manager().OpenDevice(index); }
IComponent* SlotPeek(int index) { return Manager().PeekDevice(index); }
int SlotFind(const char* name) { return Manager().FindDevice(name); }
int SlotFindByKind(int kind, int* indexes) { return Manager().FindDevicesByKind(kind, indexes); }
int SlotFindRunning(const char* name) { return Manager().FindRunningDevice(name); }
int SlotFindRunningByKind(int kind, int* indexes) { return Manager().FindRunningDevicesByKind(kind, indexes); }
int SlotListRunning(int* indexes) { return Manager().ListRunningDevices(indexes); }

// The master of the copies the ring hands out.
static const IDeviceManager kTable = {
    .GetName = SlotName,
    .GetVersion = SlotVersion,
    .GetAuthor = SlotAuthor,
    .Reserved = SlotReserved,
    .ReleaseDevice = SlotRelease,
    .GetDeviceName = SlotDeviceName,
    .GetDeviceKind = SlotDeviceKind,
    .OpenDevice = SlotOpen,
    .PeekDevice = SlotPeek,
    .FindDevice = SlotFind,
    .FindDevicesByKind = SlotFindByKind,
    .FindRunningDevice = SlotFindRunning,
    .FindRunningDevicesByKind = SlotFindRunningByKind,
    .ListRunningDevices = SlotListRunning,
};

IDeviceComponent* AsDevice(IComponent* component) { return reinterpret_cast<IDeviceComponent*>(component); }

// A colon anywhere counts too, which covers drive paths such as C:\dev\x.dll.
bool IsAbsolute(const char* path) { return path[0] == '/' || path[0] == '\\' || std::strchr(path, ':'); }

// Cuts at the last separator of either kind: 'a/b\c.so' gives 'a/b', '/c.so' gives '/', and 'c.so'
// gives an empty string, which TryLoadIn takes as no change of folder.
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (back > slash) slash = back;
  if (!slash) return std::string();
  if (slash == path) return std::string("/");
  return std::string(path, slash - path);
}

}  // namespace

DeviceManager& DeviceManager::Instance() {
  static DeviceManager* manager = new DeviceManager();  // Program threads may outlive the kernel.
  return *manager;
}

void DeviceManager::FillTables() { ring_.Fill(kTable); }

IDeviceManager* DeviceManager::NextTableCopy() { return ring_.Next(); }

// Runs under the lock taken by StartLevel. The list has to exist before CheckAll adds to it, and a
// failed open of the configuration undoes it, so later levels return false.
bool DeviceManager::StartLevelZero(IKernel* kernel) {
  kernel_ = kernel;
  devices_.Init(kernel, 50);
  listReady_ = true;
  FillTables();
  if (!config_.Open(kernel, kernel->GetConfigDir(), "Devices.ini")) {
    devices_.Destroy();
    listReady_ = false;
    return false;
  }
  CheckAll();
  return true;
}

// Level 0 has to come first, as the other levels fail without its list. A device that does not
// start is skipped and the result is still true.
bool DeviceManager::StartLevel(int level, IKernel* kernel) {
  platform::LockGuard guard(lock_);
  if (level == 0 && !StartLevelZero(kernel)) return false;
  if (!listReady_) return false;
  for (int index = 0; DeviceRecord* device = At(index); index++) {
    if (device->level != level || device->loadMode != DEVICE_LOAD_STARTUP) continue;
    // A device another one opened on demand is already running: only count the level's use.
    if (device->module || StartDevice(device)) {
      device->useCount++;
      device->levelUse = true;
    }
  }
  Say(kernel_, "<kernel> Level-%i-Devices loaded!\n", level);
  return true;
}

void DeviceManager::CheckAll() {
  Say(kernel_, "<kernel> Checking devices...\n");
  ItemList* folders = config_->GetFolders();
  for (void* item = folders->First(); item; item = folders->Next()) {
    // CheckOne reads the same configuration and may move its cursor, so the position is saved and
    // put back.
    ItemNode* cursor = folders->GetCursor();
    CheckOne(static_cast<ConfigFolder*>(item));
    folders->SetCursor(cursor);
  }
}

// Asks the module for its data without calling Init. A device that fails a check is reported and
// its record freed, and the remaining folders are still checked.
void DeviceManager::CheckOne(ConfigFolder* folder) {
  auto* device = static_cast<DeviceRecord*>(kernel_->Alloc(sizeof(DeviceRecord)));
  if (!device) return;
  std::memset(device, 0, sizeof *device);
  const char* configured = config_->Get(folder->name, "Path");
  if (configured) {
    std::snprintf(device->path, sizeof device->path, "%s", configured);
  } else {
    // For a folder named Foo and '/' as separator this gives System/Devices/Foo plus the module
    // suffix.
    std::snprintf(device->path, sizeof device->path, "System%cDevices%c%s%s", platform::kPathSeparator,
                  platform::kPathSeparator, folder->name, platform::kModuleSuffix);
  }
  core::NormalizePath(device->path, sizeof device->path);
  if (!LoadDeviceModule(device)) {
    Say(kernel_, "<kernel> Device check for %s failed! Device can't be used!\n", device->path);
    kernel_->Free(device);
    return;
  }
  IDeviceComponent* component = AsDevice(device->GetInterface());
  device->kind = component->GetKind ? component->GetKind() : -1;
  device->level = component->GetLevel ? component->GetLevel() : -1;
  const char* name = component->GetName ? component->GetName() : nullptr;
  // Copied, because the text may live in the module, which is unloaded next.
  std::snprintf(device->name, sizeof device->name, "%s", name ? name : "");
  UnloadDeviceModule(device);
  if (device->level < 0 || device->level > 4) {  // No level would ever start it.
    Say(kernel_,
        "<kernel> Device check for %s failed! Device can't be used! (it reports level %i; levels are 0 to 4)\n",
        device->path, device->level);
    kernel_->Free(device);
    return;
  }
  Say(kernel_, "<kernel> %s ... OK\n", device->name);
  devices_.Last();
  device->listId = devices_.Add(device);
  const char* load = config_->Get(folder->name, "Load");
  device->loadMode = load && SameIgnoringCase(load, "Startup") ? DEVICE_LOAD_STARTUP : DEVICE_LOAD_ON_DEMAND;
}

// The current directory belongs to the whole process, so it is put back whether or not the load
// worked. The old path is held as a string of its own, since ChangeDir may change what
// GetCurrentDir points to.
bool DeviceManager::TryLoadIn(DeviceRecord* device, const char* folder) {
  IFileSystem* fs = kernel_->GetFileSystem ? kernel_->GetFileSystem() : nullptr;
  std::string saved = fs && fs->GetCurrentDir() ? fs->GetCurrentDir() : "";
  if (fs && folder[0]) fs->ChangeDir(folder);
  device->module = kernel_->LoadModule(device->path);
  if (fs && !saved.empty()) fs->ChangeDir(saved.c_str());
  return device->module != nullptr;
}

bool DeviceManager::LoadDeviceModule(DeviceRecord* device) {
  // A device in use already has its module and procs; loading again would take a second reference,
  // and Unload gives back only one.
  if (device->useCount > 0) return true;
  std::string folder = FolderOf(device->path);
  bool loaded = TryLoadIn(device, folder.c_str());
  if (!loaded && !IsAbsolute(device->path)) {
    std::string retry = std::string(kernel_->GetRootDir()) + platform::kPathSeparator + folder;
    loaded = TryLoadIn(device, retry.c_str());
  }
  if (!loaded) {
    Say(kernel_, "<kernel> Can't init device from '%s'!%s\n", device->path, LoadFailureNote().c_str());
    return false;
  }
  device->GetInterface = reinterpret_cast<GetInterfaceProc>(kernel_->GetModuleProc(device->module, "GetInterface"));
  device->Init = reinterpret_cast<DeviceInitProc>(kernel_->GetModuleProc(device->module, "Init"));
  device->Done = reinterpret_cast<DeviceDoneProc>(kernel_->GetModuleProc(device->module, "Done"));
  if (!device->GetInterface || !device->Init || !device->Done) {
    // Built before Unload, which clears the handle it needs.
    std::string note = MissingExportsNote(kernel_, device->module, {"GetInterface", "Init", "Done"});
    Say(kernel_, "<kernel> The DLL '%s' is no NVX-device-DLL!%s\n", device->path, note.c_str());
    Unload(device);
    return false;
  }
  // With null refused here, CheckOne and OpenDevice use the result of GetInterface without a test
  // of their own.
  if (!device->GetInterface()) {
    Say(kernel_, "<kernel> The device DLL '%s' is corrupt! It does not return any functionality!\n", device->path);
    Unload(device);
    return false;
  }
  return true;
}

// Takes no account of useCount. The pointers are cleared because they lead into the module, and a
// null module is what marks a device as not running.
void DeviceManager::Unload(DeviceRecord* device) {
  if (device->module) kernel_->UnloadModule(device->module);
  device->module = nullptr;
  device->GetInterface = nullptr;
  device->Init = nullptr;
  device->Done = nullptr;
}

void DeviceManager::UnloadDeviceModule(DeviceRecord* device) {
  if (device->useCount > 0) return;
  Unload(device);
  device->useCount = 0;
}

// Does not touch useCount; the caller adds the first use after success.
bool DeviceManager::StartDevice(DeviceRecord* device) {
  if (!LoadDeviceModule(device)) return false;
  if (!device->Init()) {
    Say(kernel_, "<kernel> Error while initializing device '%s'!\n", device->name);
    Unload(device);
    return false;
  }
  Say(kernel_, "<kernel> Device loaded: '%s'!\n", device->name);
  return true;
}

// With two users the first release only lowers the count to 1; the second brings it to 0 and runs
// Done. The name is fetched and printed before the unload, as it may point into the module.
void DeviceManager::Release(DeviceRecord* device) {
  if (device->useCount <= 0) return;
  if (--device->useCount > 0) return;
  NvxFlag clean = device->Done ? device->Done() : 0;
  IComponent* component = device->GetInterface ? device->GetInterface() : nullptr;
  const char* name = component && component->GetName ? component->GetName() : device->name;
  if (clean) {
    Say(kernel_, "<kernel> Device closed: '%s'!\n", name ? name : "");
  } else {
    Say(kernel_, "<kernel> The device '%s' did not close successfully!\n", name ? name : "");
  }
  UnloadDeviceModule(device);
}

void DeviceManager::StopLevel(int level) {
  platform::LockGuard guard(lock_);
  if (!listReady_) return;
  // Done may call back and move the list's cursor, so walk by index.
  // Only the level's own use: a device opened on demand stays while its user runs.
  for (int index = 0; DeviceRecord* device = At(index); index++)
    if (device->level == level && device->levelUse) {
      device->levelUse = false;
      Release(device);
    }
  // Level 0 frees the whole list, so it has to be stopped after the others.
  if (level == 0) ClearAll();
  Say(kernel_, "<kernel> Level-%i-Devices unloaded!\n", level);
}

void DeviceManager::ClearAll() {
  config_.Close();
  // Uses still held belong to threads a forced unload left running. Users go before the
  // devices they use (highest level first), so every Done releases tables that are still
  // loaded; the code stays mapped for those threads.
  for (int level = 4; level >= 0; level--)
    for (int index = 0; DeviceRecord* device = At(index); index++) {
      if (device->level != level || device->useCount <= 0) continue;
      // Has to precede Release, which gives up the module reference.
      if (device->GetInterface) platform::KeepModuleOf(reinterpret_cast<const void*>(device->GetInterface));
      // Whatever the count, say 3, it is set to 1 so that a single Release runs Done.
      device->useCount = 1;
      Release(device);
    }
  // Starts again from the first record each time, because the one just handled is removed and
  // freed.
  while (auto* device = static_cast<DeviceRecord*>(devices_.First())) {
    devices_.RemoveById(device->listId);
    kernel_->Free(device);
  }
  devices_.Destroy();
  listReady_ = false;
}

// Counts from the first record at every call and moves the list's cursor. A negative index or one
// past the end gives null, which is what ends the callers' loops.
DeviceRecord* DeviceManager::At(int index) {
  if (!listReady_ || index < 0) return nullptr;
  int position = 0;
  for (void* item = devices_.First(); item; item = devices_.Next(), position++)
    if (position == index) return static_cast<DeviceRecord*>(item);
  return nullptr;
}

void DeviceManager::ReleaseDevice(IComponent* table) {
  if (!table) return;
  platform::LockGuard guard(lock_);
  for (int index = 0; DeviceRecord* device = At(index); index++) {
    if (!device->GetInterface) continue;
    IComponent* own = device->GetInterface();
    if (!own) continue;
    // A caller may hold a copy of the device's table, so equal bytes match as well as the same
    // address; the first match is released.
    if (own == table || std::memcmp(own, table, sizeof(IDeviceComponent)) == 0) {
      Release(device);
      return;
    }
  }
}

const char* DeviceManager::GetDeviceName(int index) {
  platform::LockGuard guard(lock_);
  DeviceRecord* device = At(index);
  // Points into the record, so it stays valid until ClearAll frees it.
  return device ? device->name : nullptr;
}

int DeviceManager::GetDeviceKind(int index) {
  platform::LockGuard guard(lock_);
  DeviceRecord* device = At(index);
  return device ? device->kind : -1;
}

IComponent* DeviceManager::OpenDevice(int index) {
  // The screen is claimed before the device lock: the claim may tell the
  // devices, which takes it again.
  int kind = -1;
  {
    platform::LockGuard guard(lock_);
    if (DeviceRecord* device = At(index)) kind = device->kind;
  }
  if ((kind == DEVICE_ENGINE || kind == DEVICE_GUI) && !ProgramHandler::Instance().ClaimScreen()) return nullptr;
  platform::LockGuard guard(lock_);
  // Looked up again, because the lock was free during the claim and the list may have changed.
  DeviceRecord* device = At(index);
  if (!device) {
    Say(kernel_, "%i\n", index);
    return nullptr;
  }
  if (!device->module && !StartDevice(device)) {
    Say(kernel_, "Gefunden1");
    return nullptr;
  }
  device->useCount++;
  return device->GetInterface();
}

// The device lock is held through the calls, so no device stops meanwhile.
void DeviceManager::NotePrograms(const ProgramNoteInfo& note) {
  platform::LockGuard guard(lock_);
  if (!listReady_) return;
  std::vector<std::pair<int, ProgramNoteProc>> notes;
  for (int index = 0; DeviceRecord* device = At(index); index++) {
    if (!device->module || device->useCount <= 0) continue;
    auto proc = reinterpret_cast<ProgramNoteProc>(kernel_->GetModuleProc(device->module, NVX_PROGRAM_NOTE_EXPORT));
    if (proc) notes.emplace_back(device->level, proc);
  }
  // Lower levels are told first, and the stable sort keeps list order within a level: levels 2, 0,
  // 2 become 0, 2, 2.
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : notes) entry.second(&note);
}

// Neither starts the device nor counts a use, so the pointer holds only while another user keeps
// the device loaded.
IComponent* DeviceManager::PeekDevice(int index) {
  platform::LockGuard guard(lock_);
  DeviceRecord* device = At(index);
  if (!device || !device->module || !device->GetInterface) return nullptr;
  return device->GetInterface();
}

int DeviceManager::FindDevice(const char* name) {
  if (!name) return -1;
  platform::LockGuard guard(lock_);
  for (int index = 0; DeviceRecord* device = At(index); index++)
    if (SameIgnoringCase(device->name, name)) return index;
  return -1;
}

// The array needs room for every match, at most one per device. With a null array the result is 0,
// not the number of matches.
int DeviceManager::FindDevicesByKind(int kind, int* indexes) {
  platform::LockGuard guard(lock_);
  int found = 0;
  for (int index = 0; DeviceRecord* device = At(index); index++)
    if (device->kind == kind && indexes) indexes[found++] = index;
  return found;
}

// Compares the name the running module reports now, not the one stored by CheckOne.
int DeviceManager::FindRunningDevice(const char* name) {
  if (!name) return -1;
  platform::LockGuard guard(lock_);
  for (int index = 0; DeviceRecord* device = At(index); index++) {
    if (!device->module || !device->GetInterface) continue;
    IComponent* component = device->GetInterface();
    const char* running = component && component->GetName ? component->GetName() : nullptr;
    if (running && SameIgnoringCase(running, name)) return index;
  }
  return -1;
}

int DeviceManager::FindRunningDevicesByKind(int kind, int* indexes) {
  platform::LockGuard guard(lock_);
  int found = 0;
  for (int index = 0; DeviceRecord* device = At(index); index++) {
    if (!device->module || !device->GetInterface) continue;
    IDeviceComponent* component = AsDevice(device->GetInterface());
    if (component && component->GetKind && component->GetKind() == kind && indexes) indexes[found++] = index;
  }
  return found;
}

// A loaded module counts as running here, whatever its use count.
int DeviceManager::ListRunningDevices(int* indexes) {
  platform::LockGuard guard(lock_);
  int found = 0;
  for (int index = 0; DeviceRecord* device = At(index); index++)
    if (device->module && indexes) indexes[found++] = index;
  return found;
}

}  // namespace nvx
