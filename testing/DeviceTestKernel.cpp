/*
 * Builds a kernel environment in a scratch folder, loads the WadVault archiver into it and starts
 * device modules on demand. The constructor brings up the kernel table, printing and the file
 * system before it registers the archiver, and the destructor goes the other way: devices,
 * archiver records, archiver module, file system. The kernel table, clock and printed lines live
 * in static helpers rather than in the object, so two of these kernels would share them.
 */
#include "testing/DeviceTestKernel.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "nvx/core/ArchiverRecord.h"
#include "nvx/core/KernelServices.h"
#include "shared/IDeviceManager.h"
#include "platform/Module.h"
#include "platform/Thread.h"
#include "testing/PrintRecorder.h"
#include "testing/TestKernel.h"

namespace nvx::devices::testing {
namespace {

namespace fs = std::filesystem;

template <typename T>
T Symbol(void* module, const char* name) {
  return reinterpret_cast<T>(platform::ModuleSymbol(module, name));
}

}  // namespace

// Without NVX_ROOT the path is relative, so it depends on the working directory of the test.
std::string BuildRoot() {
  const char* root = std::getenv("NVX_ROOT");
  return root ? root : "root";
}

// Devices print from their own threads: the recorder takes a lock.
std::vector<std::string> DeviceTestKernel::Printed() { return test::PrintRecorder::Lines(); }
std::string DeviceTestKernel::PrintedText() { return test::PrintRecorder::Text(); }
void DeviceTestKernel::ClearPrinted() { test::PrintRecorder::Clear(); }

DeviceTestKernel::DeviceTestKernel() {
  fs::create_directories(Path("Data/Engine"));
  fs::create_directories(Path("System/Config"));
  core::InitKernelTable(Root().c_str(), Path("System/Config").c_str());
  core::SetPrintService(test::PrintRecorder::Record);
  core::StartFileSystem();
  // The kernel's own services, and a device manager of the devices started.
  test::TestKernel::Plain(nullptr);
  test::TestKernel::UseServicesOf(core::NextTableCopy());
  test::TestKernel::ClearDevices();
  archiver_ = platform::OpenModule((BuildRoot() + "/System/Archivers/WadVault.so").c_str());
  // Without the archiver the kernel is still usable: nothing is registered, and the destructor
  // skips the module because archiver_ is null.
  if (!archiver_) return;
  IKernel* k = Kernel();
  Symbol<DLLInitProc>(archiver_, "DLLInit")(k, archiver_);
  Symbol<ArchiverInitProc>(archiver_, "Init")(k);
  auto* record = static_cast<core::ArchiverRecord*>(k->Alloc(sizeof(core::ArchiverRecord)));
  // The memory comes from the kernel's Alloc, so fields that are not set below need a defined
  // value.
  std::memset(record, 0, sizeof *record);
  record->module = archiver_;
  record->getArchiverI = Symbol<GetArchiverIProc>(archiver_, "GetArchiverI");
  record->supportsExtension = Symbol<SupportsExtensionProc>(archiver_, "SupportsExtension");
  std::strcpy(record->name, "WadVault");
  platform::LockGuard guard(core::FileSystemArchiverLock());
  // The id given by the list is kept in the record itself, because the destructor removes records
  // by it.
  record->listId = core::FileSystemArchiverList().Add(record);
}

DeviceTestKernel::~DeviceTestKernel() {
  // Devices go first, while the file system and the archiver they may use are still running.
  StopDevices();
  {
    platform::LockGuard guard(core::FileSystemArchiverLock());
    ItemList& list = core::FileSystemArchiverList();
    // Takes the first record until the list is empty. The records hold function pointers into the
    // archiver module, so they must be gone before it is closed. The block ends the lock before
    // Done is called.
    while (void* record = list.First()) {
      list.RemoveById(static_cast<core::ArchiverRecord*>(record)->listId);
      Kernel()->Free(record);
    }
  }
  if (archiver_) {
    Symbol<ArchiverDoneProc>(archiver_, "Done")();
    Symbol<DLLCloseProc>(archiver_, "DLLClose")();
    platform::CloseModule(archiver_);
  }
  core::StopFileSystem();
}

IKernel* DeviceTestKernel::Kernel() const { return test::TestKernel::Table(); }

void DeviceTestKernel::UseTestClock(uint32_t start) { test::TestKernel::SetTime(start); }

void DeviceTestKernel::AdvanceClock(uint32_t units) { test::TestKernel::AdvanceTime(units); }
IFileSystem* DeviceTestKernel::FileSystem() const { return core::FileSystemTable(); }

void DeviceTestKernel::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  fs::create_directories(fs::path(Path(relative)).parent_path());
  std::ofstream(Path(relative), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void DeviceTestKernel::WriteText(const std::string& relative, const std::string& text) const {
  Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

IDeviceComponent* DeviceTestKernel::StartDevice(const std::string& name) {
  void* module = platform::OpenModule((BuildRoot() + "/System/Devices/" + name + ".so").c_str());
  if (!module) return nullptr;
  auto init = Symbol<DeviceInitProc>(module, "Init");
  // Init is called only when DLLInit succeeded. If either fails, the module gets DLLClose but no
  // Done, and it is never entered in devices_, so StopDevices will not touch it.
  if (!Symbol<DLLInitProc>(module, "DLLInit")(Kernel(), module) || !init()) {
    Symbol<DLLCloseProc>(module, "DLLClose")();
    platform::CloseModule(module);
    return nullptr;
  }
  devices_.push_back({module, name});
  IComponent* component = Symbol<GetInterfaceProc>(module, "GetInterface")();
  test::TestKernel::AddDevice(name, component);
  return reinterpret_cast<IDeviceComponent*>(component);
}

void DeviceTestKernel::DoneDevice(const std::string& name) {
  // The entry stays in devices_, so StopDevices calls Done on this device again; it must bear a
  // second call.
  for (const Loaded& device : devices_)
    if (device.name == name) Symbol<DeviceDoneProc>(device.module, "Done")();
}

void DeviceTestKernel::StopDevices() {
  // The last entry here and the last device in TestKernel belong together, because StartDevice
  // adds to both. The device leaves both lists before its Done runs, and its module is closed
  // last, since Done and DLLClose are code inside it.
  while (!devices_.empty()) {
    void* module = devices_.back().module;
    devices_.pop_back();
    test::TestKernel::RemoveLastDevice();
    Symbol<DeviceDoneProc>(module, "Done")();
    Symbol<DLLCloseProc>(module, "DLLClose")();
    platform::CloseModule(module);
  }
}

}  // namespace nvx::devices::testing
