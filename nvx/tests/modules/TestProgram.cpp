// A program for the tests: PROGRAM_NAME, and MODE_STUBBORN (never ends, ignores
// Terminate, keeps a message queue), MODE_UNTIL_QUIT (ends when its thread
// is told to quit), MODE_SLEEP_MS (ends after that long), NO_RUN, INIT_FAILS.
#include <atomic>
#include <string>

#include "shared/program/ProgramModule.h"
#if defined(USE_QUEUE) || defined(MODE_UNTIL_QUIT)
#include "platform/ui/WindowSystem.h"
#endif

namespace {
nvx::program::ProgramModule module;
const char* Name() { return PROGRAM_NAME; }
const char* Version() { return "1.0"; }
const char* Author() { return "tests"; }
void Terminate() { module.Print(PROGRAM_NAME ": terminate ignored\n"); }
}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  module.Init(kernel, self, {Name, Version, Author, Terminate});
#ifdef INIT_FAILS
  return 0;
#else
  return 1;
#endif
}

NVX_EXPORT void DLLClose() { module.Print(PROGRAM_NAME ": closed\n"); }
NVX_EXPORT IComponent* GetInterface() { return module.Interface(); }

#ifndef NO_RUN
NVX_EXPORT int16_t Run() {
  module.Print(PROGRAM_NAME ": running\n");
#ifdef MODE_SHUTDOWN
  module.Kernel()->Shutdown();
#elif defined(MODE_UNTIL_QUIT)
  nvx::platform::EnsureMessageQueue();
  nvx::platform::Message message;
  while (nvx::platform::GetMessage(message) > 0) {
  }
  module.Print(PROGRAM_NAME ": ending\n");
#elif defined(MODE_STUBBORN)
#ifdef USE_QUEUE
  nvx::platform::EnsureMessageQueue();
#endif
  for (;;) {
#ifdef USE_QUEUE
    nvx::platform::Message message;
    while (nvx::platform::PeekMessage(message)) {
    }
#endif
    module.Kernel()->Sleep(5);
  }
#else
  module.Kernel()->Sleep(MODE_SLEEP_MS);
  module.Print(PROGRAM_NAME ": ending\n");
#endif
  return 1;
}
#endif
