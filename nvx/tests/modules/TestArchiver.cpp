// An archiver for the tests: ARCHIVER_NAME, EXTENSION, NO_SUPPORTS_EXTENSION,
// INIT_FAILS, DONE_FAILS.
#include <string>

#include "shared/IArchiver.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"
#include "shared/TextCompare.h"

namespace {
IKernel* kernel = nullptr;
const char* Name() { return ARCHIVER_NAME; }
IArchiver table = {Name};

void Say(const char* what) {
  std::string line = std::string("TestArchiver ") + ARCHIVER_NAME + ": " + what + "\n";
  if (kernel && kernel->Print) kernel->Print(line.c_str());
}
}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* table, ModuleHandle) {
  kernel = table;
  return 1;
}
NVX_EXPORT void DLLClose() { Say("DLLClose"); }
NVX_EXPORT NvxFlag Init(IKernel*) {
  Say("Init");
#ifdef INIT_FAILS
  return 0;
#else
  return 1;
#endif
}
NVX_EXPORT NvxFlag Done() {
  Say("Done");
#ifdef DONE_FAILS
  return 0;
#else
  return 1;
#endif
}
NVX_EXPORT IArchiver* GetArchiverI() { return &table; }
#ifndef NO_SUPPORTS_EXTENSION
NVX_EXPORT NvxFlag SupportsExtension(const char* extension) { return extension && SameIgnoringCase(extension, EXTENSION); }
#endif
