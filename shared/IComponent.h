#pragma once
// The description table a module returns from GetInterface.
#include "Types.h"

typedef struct ISetup ISetup;

typedef struct IComponent IComponent;
struct IComponent {
  NVX_TABLE_HEAD;
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IComponent) == 4);

// Device kinds as the device manager knows them: name, number, and what
// the module checker calls a device of the kind. A new kind is one line.
#define NVX_DEVICE_KINDS(KIND)              \
  KIND(DEVICE_CONTROLLER, 1, "controller")  \
  KIND(DEVICE_ENGINE, 2, "graphics engine") \
  KIND(DEVICE_GUI, 3, "GUI")                \
  KIND(DEVICE_SETUP, 7, "setup component")  \
  KIND(DEVICE_SOUND, 9, "sound")

#define NVX_DEVICE_KIND_VALUE(name, number, shown) name = number,
typedef enum NVX_ENUM(DeviceKind, int) { NVX_DEVICE_KINDS(NVX_DEVICE_KIND_VALUE) } DeviceKind;
#undef NVX_DEVICE_KIND_VALUE

// The IComponent of a device or of the setup component.
typedef struct IDeviceComponent IDeviceComponent;
struct IDeviceComponent {
  NVX_TABLE_HEAD;
  int (*GetLevel)(void);
  int (*GetKind)(void);
  void* (*GetSpecialInterface)(void);
  ISetup* (*GetSetupInterface)(void);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IDeviceComponent) == 8);

// The IComponent of a program: Terminate may be null; the last slot stays
// null.
typedef struct IProgramComponent IProgramComponent;
struct IProgramComponent {
  NVX_TABLE_HEAD;
  void (*Terminate)(void);
  void (*Unused)(void);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IProgramComponent) == 6);

typedef IComponent* (*GetInterfaceProc)(void);
typedef NvxFlag (*DeviceInitProc)(void);
typedef NvxFlag (*DeviceDoneProc)(void);
typedef int16_t (*ProgramRunProc)(void);
