/*
 * Declares the table through which a module reaches memory, threads, commands, other modules, time
 * and the further service tables. A module gets the pointer as the first argument of its DLLInit
 * and calls through it, so kernel and modules must agree on each slot's position.
 */
#pragma once
// The kernel services table handed to every module's DLLInit.
#include "Types.h"

// Forward declarations suffice because only pointers to these tables appear here; code that calls
// through one includes its own header.
typedef struct IFileSystem IFileSystem;
typedef struct IDeviceManager IDeviceManager;
typedef struct IProgramHandler IProgramHandler;
typedef struct ISetup ISetup;

typedef struct IKernel IKernel;
struct IKernel {
  NVX_TABLE_HEAD;
  void* (*Alloc)(int size);
  void (*Free)(void* block);
  uint32_t (*StartThread)(ThreadRoutine routine, void* argument);
  IFileSystem* (*GetFileSystem)(void);
  IDeviceManager* (*GetDeviceManager)(void);
  IProgramHandler* (*GetProgramHandler)(void);
  void (*Print)(const char* text);
  void (*ExecuteCommand)(const char* command);
  void (*ProcessCommands)(void);
  int (*AddCommandHandler)(CommandHandler handler);
  void (*RemoveCommandHandler)(CommandHandler handler);
  ModuleHandle (*LoadModule)(const char* path);
  void* (*GetModuleProc)(ModuleHandle module, const char* name);
  NvxFlag (*UnloadModule)(ModuleHandle module);
  void (*Shutdown)(void);
  const char* (*GetRootDir)(void);
  const char* (*GetConfigDir)(void);
  void (*Sleep)(uint32_t milliseconds);
  uint32_t (*GetTime)(void);
  void (*SetTimeBase)(uint32_t unitsPerSecond);
  void (*ResetTime)(void);
  uint32_t (*TickCountToTime)(uint32_t tickCount);
  ISetup* (*GetKernelSetup)(void);
};
// 23 pointers and four head slots.
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IKernel) == 27);

// Exports every module has.
typedef NvxFlag (*DLLInitProc)(IKernel* kernel, ModuleHandle self);
typedef void (*DLLCloseProc)(void);
