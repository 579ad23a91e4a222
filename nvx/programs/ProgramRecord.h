#pragma once
// One loaded program, and one entry of folder Programs of "Programs.ini".
#include "shared/ConfigRecords.h"
#include "shared/IComponent.h"

namespace nvx {

enum ProgramState : int16_t { PROGRAM_LOADED = 0, PROGRAM_RUNNING = 1 };

struct ProgramRecord {
  const char* name;  // Belongs to the program module.
  char path[1024];
  ModuleHandle module;
  int listId;
  int16_t state;
  uint32_t threadId;
  ProgramRunProc Run;
  void (*Terminate)();
  IComponent* interface;
  GetInterfaceProc GetInterface;
  // Taken out of the list while its thread still runs: the thread releases
  // the module and the record when Run returns.
  bool detached;
  void* pin;           // Keeps the code mapped for a detached running thread.
  bool refusedScreen;  // told once that another program has the screen
};

struct ProgramEntry {
  ConfigEntry* entry;  // key: the name shown; value: the program to start
  void* button;
  int listId;
};

}  // namespace nvx
