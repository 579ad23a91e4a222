#pragma once
// Devices from "Devices.ini": checked once, started level by level or on
// demand, counted while used, stopped when released.
#include "nvx/devices/DeviceRecord.h"
#include "platform/Thread.h"
#include "shared/OwnedConfigFile.h"
#include "shared/ProgramNote.h"
#include "shared/IDeviceManager.h"
#include "shared/IKernel.h"
#include "shared/ItemList.h"
#include "shared/TableRing.h"

namespace nvx {

class DeviceManager {
 public:
  static DeviceManager& Instance();

  // Level 0 also reads "Devices.ini" and checks every device.
  bool StartLevel(int level, IKernel* kernel);
  void StopLevel(int level);
  IDeviceManager* NextTableCopy();

  void ReleaseDevice(IComponent* device);
  const char* GetDeviceName(int index);
  int GetDeviceKind(int index);
  IComponent* OpenDevice(int index);
  IComponent* PeekDevice(int index);
  int FindDevice(const char* name);
  int FindDevicesByKind(int kind, int* indexes);
  int FindRunningDevice(const char* name);
  int FindRunningDevicesByKind(int kind, int* indexes);
  int ListRunningDevices(int* indexes);
  // Hands the note to the ProgramNote export of every running device that
  // has one, lowest level first.
  void NotePrograms(const ProgramNoteInfo& note);

 private:
  DeviceManager() = default;
  bool StartLevelZero(IKernel* kernel);
  void FillTables();
  void CheckAll();
  void CheckOne(ConfigFolder* folder);
  bool LoadDeviceModule(DeviceRecord* device);
  bool TryLoadIn(DeviceRecord* device, const char* folder);
  // Unloads the module and forgets its exports, whoever still counts as a user.
  void Unload(DeviceRecord* device);
  void UnloadDeviceModule(DeviceRecord* device);
  bool StartDevice(DeviceRecord* device);
  void Release(DeviceRecord* device);
  DeviceRecord* At(int index);
  void ClearAll();

  // Re-entrant, so a device's Init and Done may call back on their thread;
  // guards the device list, the records and "Devices.ini".
  platform::RecursiveLock lock_;
  IKernel* kernel_ = nullptr;
  ItemList devices_{};
  bool listReady_ = false;
  OwnedConfigFile config_;
  TableRing<IDeviceManager> ring_;
};

}  // namespace nvx
