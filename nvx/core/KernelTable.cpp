/*
 * Builds the master IKernel table and publishes it through a ring of copies. A slot is changed in
 * the master first and reaches the copies with RefreshRing. The folder texts and the shutdown flag
 * are read by the table's functions at each call, so a change to them needs no refresh.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nvx/core/KernelClock.h"
#include "nvx/core/KernelServices.h"
#include "nvx/core/KernelSetup.h"
#include "nvx/core/ModuleLoader.h"
#include "platform/Os.h"
#include "shared/TableRing.h"

namespace nvx::core {
namespace {

IKernel gMaster;
TableRing<IKernel> gRing;
std::atomic<bool> gShutdownRequested{false};
char gRootDir[1024];
char gConfigDir[1024];

const char* Name() { return "Nurvex Operating System"; }
const char* Version() { return "1.1mt"; }
const char* Author() { return "The NVX developers"; }
void Reserved() {}

// A size of 0 gets a one-byte block, because malloc(0) may return null and look like a failure.
// Negative sizes are refused before the cast, which would turn -1 into an enormous size_t.
void* Alloc(int size) {
  if (size < 0) return nullptr;
  return std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
}

void Free(void* block) { std::free(block); }

uint32_t StartThread(ThreadRoutine routine, void* argument) { return platform::StartThread(routine, argument); }

// Only raises the flag that ShutdownRequested reports; nothing is stopped here.
void Shutdown() { gShutdownRequested.store(true); }
const char* GetRootDir() { return gRootDir; }
const char* GetConfigDir() { return gConfigDir; }
void Sleep(uint32_t milliseconds) { platform::SleepMilliseconds(milliseconds); }

// A null source stands for the process's current directory, or an empty text when that cannot be
// read. A source longer than 1023 bytes is cut.
void CopyDir(char (&target)[1024], const char* source) {
  if (source) {
    std::snprintf(target, sizeof target, "%s", source);
  } else if (!platform::GetCurrentDirectory(target, sizeof target)) {
    target[0] = '\0';
  }
}

// The slots filled before any stage; each null one is filled by its stage
// in the master, which then refreshes the ring.
IKernel StartSlots() {
  return IKernel{
      .GetName = Name,
      .GetVersion = Version,
      .GetAuthor = Author,
      .Reserved = Reserved,
      .Alloc = Alloc,
      .Free = Free,
      .StartThread = StartThread,
      .GetFileSystem = nullptr,
      .GetDeviceManager = nullptr,
      .GetProgramHandler = nullptr,
      .Print = nullptr,
      .ExecuteCommand = nullptr,
      .ProcessCommands = nullptr,
      .AddCommandHandler = nullptr,
      .RemoveCommandHandler = nullptr,
      .LoadModule = LoadModule,
      .GetModuleProc = GetModuleProc,
      .UnloadModule = UnloadModule,
      .Shutdown = Shutdown,
      .GetRootDir = GetRootDir,
      .GetConfigDir = GetConfigDir,
      .Sleep = Sleep,
      .GetTime = GetTime,
      .SetTimeBase = SetTimeBase,
      .ResetTime = ResetTime,
      .TickCountToTime = TickCountToTime,
      .GetKernelSetup = GetKernelSetup,
  };
}

}  // namespace

void InitKernelTable(const char* rootDir, const char* configDir) {
  gMaster = StartSlots();
  gShutdownRequested.store(false);
  CopyDir(gRootDir, rootDir);
  CopyDir(gConfigDir, configDir);
  SetTimeBase(500);
  ResetTime();
  // The ring must hold the filled slots before the two calls below, since each is handed a copy
  // from it. On a repeated call both keep what they created the first time.
  RefreshRing();
  CreateModuleList(NextTableCopy());
  CreateKernelSetup(NextTableCopy());
}

IKernel* MasterTable() { return &gMaster; }

IKernel* NextTableCopy() { return gRing.Next(); }

void RefreshRing() { gRing.Refresh(gMaster); }

void SetRootDir(const char* rootDir) { CopyDir(gRootDir, rootDir); }
void SetConfigDir(const char* configDir) { CopyDir(gConfigDir, configDir); }

void SetPrintService(void (*print)(const char*)) {
  gMaster.Print = print;
  RefreshRing();
}

bool ShutdownRequested() { return gShutdownRequested.load(); }
void ClearShutdown() { gShutdownRequested.store(false); }

}  // namespace nvx::core
