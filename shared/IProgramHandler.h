#pragma once
// The program handler's table: programs started by name or path.
#include "shared/Types.h"

struct IComponent;

struct IProgramHandler {
  NVX_TABLE_HEAD;
  IComponent* (*StartProgram)(const char* nameOrPath);
  IComponent* (*GetRunningProgram)(const char* name);
};
static_assert(NVX_SLOT_COUNT(IProgramHandler) == 6);
