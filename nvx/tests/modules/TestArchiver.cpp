// An archiver for the tests: ARCHIVER_NAME, EXTENSION, NO_SUPPORTS_EXTENSION,
// INIT_FAILS, DONE_FAILS.
#include <strings.h>

#include <string>

#include "shared/IArchiver.h"
#include "shared/IKernel.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
IKernel* kernel = nullptr;
const char* Name() { return ARCHIVER_NAME; }
IArchiver table = {Name};

void Say(const char* what) {
  std::string line = std::string("TestArchiver ") + ARCHIVER_NAME + ": " + what + "\n";
  if (kernel && kernel->Print) kernel->Print(line.c_str());
}
}  // namespace

EXPORT NvxFlag DLLInit(IKernel* table, ModuleHandle) {
  kernel = table;
  return 1;
}
EXPORT void DLLClose() { Say("DLLClose"); }
EXPORT NvxFlag Init(IKernel*) {
  Say("Init");
#ifdef INIT_FAILS
  return 0;
#else
  return 1;
#endif
}
EXPORT NvxFlag Done() {
  Say("Done");
#ifdef DONE_FAILS
  return 0;
#else
  return 1;
#endif
}
EXPORT IArchiver* GetArchiverI() { return &table; }
#ifndef NO_SUPPORTS_EXTENSION
EXPORT NvxFlag SupportsExtension(const char* extension) { return extension && strcasecmp(extension, EXTENSION) == 0; }
#endif
