// The prototype server: no window and no work, it reports each step of its
// life cycle on the kernel console.
#include <cstdio>

#include "shared/program/ProgramModule.h"

namespace {

nvx::program::ProgramModule module;
char nameText[32];
char versionText[16];
char contactText[64];

const char* Name() { return nameText; }
const char* Version() { return versionText; }
const char* Contact() { return contactText; }
void Terminate() { module.Print("DrexPS: sv_terminating\n"); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  std::snprintf(nameText, sizeof nameText, "%s", "DrexProtoServer");
  std::snprintf(versionText, sizeof versionText, "%s", "0.5");
  std::snprintf(contactText, sizeof contactText, "%s", "drexps@nvx.invalid");
  module.Init(kernel, self, {Name, Version, Contact, Terminate});
  module.Print("DrexPS: sv_init\n");
  return 1;
}

NVX_EXPORT void DLLClose() { module.Print("DrexPS: sv_dealloc\n"); }

NVX_EXPORT IComponent* GetInterface() { return module.Interface(); }

NVX_EXPORT int16_t Run() {
  module.Print("DrexPS: sv_running\n");
  return 1;
}
