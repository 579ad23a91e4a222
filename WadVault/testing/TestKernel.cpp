/*
 * Supplies a kernel table in which memory, printing and the file system work, while the services
 * left out are null pointers. Code under test calls through the table, and the test then reads
 * back what was printed. The table, the chosen file system, the recorded texts and the echo flag
 * are shared by the whole process, so they carry over from one test to the next until they are set
 * or cleared again.
 */
#include "WadVault/testing/TestKernel.h"

#include <cstdio>
#include <cstdlib>

namespace nvx::wad::testing {

namespace {

IFileSystem* gFileSystem = nullptr;
bool gEcho = false;

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Zero and negative sizes give null; without the check the cast would turn a negative size into a
// huge request.
void* Alloc(int size) { return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr; }
void Free(void* block) { std::free(block); }
void Print(const char* text) {
  Lines().emplace_back(text ? text : "");
  if (gEcho) std::fputs(text, stderr);
}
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
      .Print = Print,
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

IKernel* TestKernel::Table(IFileSystem* fs) {
  // The table is made once. A later call changes only the file system, which callers holding the
  // earlier pointer then get as well.
  static IKernel table = MakeTable();
  gFileSystem = fs;
  return &table;
}

std::vector<std::string>& TestKernel::Printed() { return Lines(); }

std::string TestKernel::AllPrinted() {
  std::string all;
  // The texts are joined with nothing between them, so a line break appears only where a printed
  // text had one.
  for (const std::string& line : Lines()) all += line;
  return all;
}

void TestKernel::ClearPrinted() { Lines().clear(); }
void TestKernel::SetEcho(bool echo) { gEcho = echo; }

}  // namespace nvx::wad::testing
