#pragma once
// One configured device that passed its check.
#include "shared/IComponent.h"

namespace nvx {

enum DeviceLoadMode : int { DEVICE_LOAD_STARTUP = 1, DEVICE_LOAD_ON_DEMAND = 2 };

struct DeviceRecord {
  ModuleHandle module;
  int listId;
  int useCount;
  bool levelUse;  // One of the uses is its level's, given back when that level stops.
  int level;
  int kind;
  int loadMode;
  DeviceInitProc Init;
  DeviceDoneProc Done;
  GetInterfaceProc GetInterface;
  char name[128];
  char path[1024];
};

}  // namespace nvx
