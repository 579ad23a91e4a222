#pragma once
// The program handler's table: programs started by name or path.
#include "Types.h"

typedef struct IComponent IComponent;

typedef struct IProgramHandler IProgramHandler;
struct IProgramHandler {
  NVX_TABLE_HEAD;
  IComponent* (*StartProgram)(const char* nameOrPath);
  IComponent* (*GetRunningProgram)(const char* name);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IProgramHandler) == 6);
