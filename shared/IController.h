#pragma once
// A controller device's table (the special interface of a device of kind 1:
// keyboard, mouse, ...) and the records it hands out. The GUI relies on
// slots 1 to 6 and 8; slots 0 and 7 are this system's own.

#include "Types.h"

typedef struct IComponent IComponent;

NVX_CONSTANT(int, kAxisNameSize, 16);
NVX_CONSTANT(int, kButtonNameSize, 10);

// AxisInfo.mode: the axis reports relative motion; anything else is an
// absolute position.
NVX_CONSTANT(int32_t, kAxisRelative, 1);

typedef struct AxisInfo AxisInfo;
struct AxisInfo {
  int32_t count;
  const char (*names)[kAxisNameSize];  // zero-terminated names
  int32_t mode;
};

// One button, 14 bytes: the name from offset 2, the character the key types
// at offset 12 (0 for named keys).
#pragma pack(push, 1)
typedef struct ButtonRecord ButtonRecord;
struct ButtonRecord {
  int16_t code;                // ours: the platform key code, 0 for mouse buttons
  char name[kButtonNameSize];  // zero-terminated
  uint8_t character;
  uint8_t shifted;  // ours: 1 for the record of a key typed with Shift
};
#pragma pack(pop)
NVX_STATIC_ASSERT(sizeof(ButtonRecord) == 14);
NVX_STATIC_ASSERT(offsetof(ButtonRecord, name) == 2);
NVX_STATIC_ASSERT(offsetof(ButtonRecord, character) == 12);

typedef struct ButtonInfo ButtonInfo;
struct ButtonInfo {
  int32_t count;
  const ButtonRecord* buttons;
};

// Packed: read its fields by value (a reference to one would be unaligned).
#pragma pack(push, 1)
typedef struct ButtonEvent ButtonEvent;
struct ButtonEvent {
  int32_t button;  // index into GetButtons
  int16_t up;      // 0 pressed, else released
  uint32_t time;   // kernel time
};
#pragma pack(pop)
NVX_STATIC_ASSERT(sizeof(ButtonEvent) == 10);
NVX_STATIC_ASSERT(offsetof(ButtonEvent, up) == 4);
NVX_STATIC_ASSERT(offsetof(ButtonEvent, time) == 6);

typedef struct AxisEvent AxisEvent;
struct AxisEvent {
  int32_t axis;  // index into GetAxes
  float value;
  uint32_t reserved;
  uint32_t time;  // kernel time
};
NVX_STATIC_ASSERT(sizeof(AxisEvent) == 16);
NVX_STATIC_ASSERT(offsetof(AxisEvent, time) == 12);

// The events gathered by the last Update, oldest first; events is null when
// there are none.
typedef struct ButtonEventList ButtonEventList;
struct ButtonEventList {
  int32_t count;
  const ButtonEvent* events;
};
typedef struct AxisEventList AxisEventList;
struct AxisEventList {
  int32_t count;
  const AxisEvent* events;
};

typedef struct IController IController;
struct IController {
  // Slot 0, ours: whether the button is held after the last Update.
  NvxFlag (*IsButtonDown)(int32_t button);
  // Gathers the input up to the kernel time: the lists then hold exactly
  // the events since the previous Update whose time is not after it.
  void (*Update)(uint32_t time);
  AxisInfo (*GetAxes)(void);
  ButtonInfo (*GetButtons)(void);
  ButtonEventList (*GetButtonEvents)(void);
  AxisEventList (*GetAxisEvents)(void);
  // Index of the first button of that name, ignoring case; -1 if none.
  int32_t (*FindButton)(const char* name);
  // Slot 7, ours: index of the axis of that name, ignoring case; -1 if none.
  int32_t (*FindAxis)(const char* name);
  IComponent* (*GetDevice)(void);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IController) == 9);
NVX_STATIC_ASSERT(offsetof(IController, Update) == 1 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IController, FindButton) == 6 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IController, GetDevice) == 8 * sizeof(void*));
