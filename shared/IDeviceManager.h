#pragma once
// The device manager's table: devices found by index, name or kind.
#include "Types.h"

typedef struct IComponent IComponent;

typedef struct IDeviceManager IDeviceManager;
struct IDeviceManager {
  NVX_TABLE_HEAD;
  void (*ReleaseDevice)(IComponent* device);
  const char* (*GetDeviceName)(int index);
  int (*GetDeviceKind)(int index);
  IComponent* (*OpenDevice)(int index);
  IComponent* (*PeekDevice)(int index);
  int (*FindDevice)(const char* name);
  // The arrays need room for one index per configured device.
  int (*FindDevicesByKind)(int kind, int* indexes);
  int (*FindRunningDevice)(const char* name);
  int (*FindRunningDevicesByKind)(int kind, int* indexes);
  int (*ListRunningDevices)(int* indexes);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IDeviceManager) == 14);
