#pragma once
// The one IKernel of the tests. Alloc and Free count their calls and Alloc
// can be made to fail; Print goes into the PrintRecorder; the file system,
// the device manager (given, or one holding given device tables), the
// program handler, the folders and the time are what the test sets. Other
// slots are null, or those of a base table the test hands in (the kernel's
// own services, for tests on the real file system and threads).
//
// The state is process-wide, as the table's slots take no context: a
// fixture sets what it needs in SetUp.
#include <string>

#include "shared/IComponent.h"
#include "shared/IDeviceManager.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/IProgramHandler.h"
#include "testing/PrintRecorder.h"

namespace nvx::test {

class TestKernel {
 public:
  // The table as set up; always the same table.
  static IKernel* Table();
  // Back to the plain kernel on the given file system (may be null): no
  // base, no devices, no program handler, empty folders, time 0. The
  // allocation counts are left as they are.
  static IKernel* Plain(IFileSystem* fs);
  // Slots the plain kernel leaves null come from base (null: none); its
  // Alloc and Free do the counted work. Print and the slots set here stay.
  static void UseServicesOf(const IKernel* base);
  // The plain kernel without a file system on the given base, counts reset:
  // for tests of code that takes memory through the kernel.
  static IKernel* Counting(const IKernel* base = nullptr);

  static void SetFileSystem(IFileSystem* fs);
  static void SetDeviceManager(IDeviceManager* manager);
  // A device manager holding these devices, in the order added: names and
  // kinds from the tables, every one running and opened without a count.
  // ClearDevices gives that manager with no devices.
  static void AddDevice(const std::string& name, IComponent* device);
  static void RemoveLastDevice();
  static void ClearDevices();
  static void SetProgramHandler(IProgramHandler* handler);
  static void SetRootDir(const std::string& dir);
  static void SetConfigDir(const std::string& dir);
  static void SetTime(uint32_t time);  // what GetTime returns from now on
  static void AdvanceTime(uint32_t units);

  static int allocs;
  static int frees;
  static int failAfter;  // Allocations still allowed; -1 for no limit.
  static void ResetCounts();
};

}  // namespace nvx::test
