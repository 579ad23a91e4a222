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

void* Alloc(int size) { return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr; }
void Free(void* block) { std::free(block); }
void Print(const char* text) {
  Lines().emplace_back(text ? text : "");
  if (gEcho) std::fputs(text, stderr);
}
IFileSystem* GetFileSystem() { return gFileSystem; }
const char* Name() { return "Test Kernel"; }

IKernel MakeTable() {
  IKernel table{};
  table.GetName = Name;
  table.GetVersion = Name;
  table.GetAuthor = Name;
  table.Alloc = Alloc;
  table.Free = Free;
  table.Print = Print;
  table.GetFileSystem = GetFileSystem;
  return table;
}

}  // namespace

IKernel* TestKernel::Table(IFileSystem* fs) {
  static IKernel table = MakeTable();
  gFileSystem = fs;
  return &table;
}

std::vector<std::string>& TestKernel::Printed() { return Lines(); }

std::string TestKernel::AllPrinted() {
  std::string all;
  for (const std::string& line : Lines()) all += line;
  return all;
}

void TestKernel::ClearPrinted() { Lines().clear(); }
void TestKernel::SetEcho(bool echo) { gEcho = echo; }

}  // namespace nvx::wad::testing
