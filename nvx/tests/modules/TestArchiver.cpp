// An archiver for the tests: ARCHIVER_NAME, EXTENSION, NO_SUPPORTS_EXTENSION,
// INIT_FAILS, DONE_FAILS.
#include <string>

#include "shared/IArchiver.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace {
IKernel* kernel = nullptr;
const char* Name() { return ARCHIVER_NAME; }
// Only the name: the tests use nothing else of the table.
IArchiver table = [] {
  IArchiver only{};
  only.GetName = Name;
  return only;
}();

void Say(const char* what) { nvx::Say(kernel, "TestArchiver %s: %s\n", ARCHIVER_NAME, what); }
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
NVX_EXPORT NvxFlag SupportsExtension(const char* extension) {
  return extension && SameIgnoringCase(extension, EXTENSION);
}
#endif
