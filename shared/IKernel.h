#pragma once
// The kernel services table handed to every module's DLLInit.
#include "shared/Types.h"

struct IFileSystem;
struct IDeviceManager;
struct IProgramHandler;
struct ISetup;

struct IKernel {
  NVX_TABLE_HEAD;
  void* (*Alloc)(int size);
  void (*Free)(void* block);
  uint32_t (*StartThread)(ThreadRoutine routine, void* argument);
  IFileSystem* (*GetFileSystem)();
  IDeviceManager* (*GetDeviceManager)();
  IProgramHandler* (*GetProgramHandler)();
  void (*Print)(const char* text);
  void (*ExecuteCommand)(const char* command);
  void (*ProcessCommands)();
  int (*AddCommandHandler)(CommandHandler handler);
  void (*RemoveCommandHandler)(CommandHandler handler);
  ModuleHandle (*LoadModule)(const char* path);
  void* (*GetModuleProc)(ModuleHandle module, const char* name);
  NvxFlag (*UnloadModule)(ModuleHandle module);
  void (*Shutdown)();
  const char* (*GetRootDir)();
  const char* (*GetConfigDir)();
  void (*Sleep)(uint32_t milliseconds);
  uint32_t (*GetTime)();
  void (*SetTimeBase)(uint32_t unitsPerSecond);
  void (*ResetTime)();
  uint32_t (*TickCountToTime)(uint32_t tickCount);
  ISetup* (*GetKernelSetup)();
};
static_assert(NVX_SLOT_COUNT(IKernel) == 27);

// Exports every module has.
using DLLInitProc = NvxFlag (*)(IKernel* kernel, ModuleHandle self);
using DLLCloseProc = void (*)();
