/*
 * Builds one static kernel table on first use and gives the same one to every caller. Its
 * GetFileSystem slot reads a global that Table sets, so the latest call decides the file system
 * for all who hold the table.
 */
#include "testing/FakeKernel.h"

#include <cstdlib>

namespace nvx::test {

namespace {

IFileSystem* gFileSystem = nullptr;

// The size is tested before the cast, which would turn a negative int into a huge size_t.
void* Alloc(int size) { return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr; }
void Free(void* block) { std::free(block); }
IFileSystem* GetFileSystem() { return gFileSystem; }
const char* Name() { return "Test Kernel"; }

IKernel MakeTable() {
  return IKernel{
      .GetName = Name,
      .GetVersion = Name,
      .GetAuthor = Name,
      .Reserved = nullptr,
      .Alloc = Alloc,
      .Free = Free,
      .StartThread = nullptr,
      .GetFileSystem = GetFileSystem,
      .GetDeviceManager = nullptr,
      .GetProgramHandler = nullptr,
      .Print = PrintRecorder::Record,
      .ExecuteCommand = nullptr,
      .ProcessCommands = nullptr,
      .AddCommandHandler = nullptr,
      .RemoveCommandHandler = nullptr,
      .LoadModule = nullptr,
      .GetModuleProc = nullptr,
      .UnloadModule = nullptr,
      .Shutdown = nullptr,
      .GetRootDir = nullptr,
      .GetConfigDir = nullptr,
      .Sleep = nullptr,
      .GetTime = nullptr,
      .SetTimeBase = nullptr,
      .ResetTime = nullptr,
      .TickCountToTime = nullptr,
      .GetKernelSetup = nullptr,
  };
}

}  // namespace

IKernel* FakeKernel::Table(IFileSystem* fs) {
  static IKernel table = MakeTable();
  // Set on every call, while the table is built once; the file system stays the caller's.
  gFileSystem = fs;
  return &table;
}

}  // namespace nvx::test
