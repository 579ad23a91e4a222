#pragma once
// The description table a module returns from GetInterface.
#include "shared/Types.h"

struct ISetup;

struct IComponent {
  NVX_TABLE_HEAD;
};
static_assert(NVX_SLOT_COUNT(IComponent) == 4);

// Device kinds as the device manager knows them.
enum DeviceKind : int {
  DEVICE_CONTROLLER = 1,
  DEVICE_ENGINE = 2,
  DEVICE_GUI = 3,
  DEVICE_SETUP = 7,
  DEVICE_SOUND = 9,
};

// The IComponent of a device or of the setup component.
struct IDeviceComponent {
  NVX_TABLE_HEAD;
  int (*GetLevel)();
  int (*GetKind)();
  void* (*GetSpecialInterface)();
  ISetup* (*GetSetupInterface)();
};
static_assert(NVX_SLOT_COUNT(IDeviceComponent) == 8);

// The IComponent of a program: Terminate may be null; the last slot stays
// null.
struct IProgramComponent {
  NVX_TABLE_HEAD;
  void (*Terminate)();
  void (*Unused)();
};
static_assert(NVX_SLOT_COUNT(IProgramComponent) == 6);

using GetInterfaceProc = IComponent* (*)();
using DeviceInitProc = NvxFlag (*)();
using DeviceDoneProc = NvxFlag (*)();
using ProgramRunProc = int16_t (*)();
