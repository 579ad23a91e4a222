// The prototype server: no window and no work, it reports each step of its
// life cycle on the kernel console.
#include <cstdio>

#include "shared/program/ProgramModule.h"

namespace {

nvx::program::ProgramModule gModule;
char gNameText[32];
char gVersionText[16];
char gContactText[64];

const char* Name() { return gNameText; }
const char* Version() { return gVersionText; }
const char* Contact() { return gContactText; }
void Terminate() { gModule.Print("DrexPS: sv_terminating\n"); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  std::snprintf(gNameText, sizeof gNameText, "%s", "DrexProtoServer");
  std::snprintf(gVersionText, sizeof gVersionText, "%s", "0.5");
  std::snprintf(gContactText, sizeof gContactText, "%s", "drexps@nvx.invalid");
  gModule.Init(kernel, self, {Name, Version, Contact, Terminate});
  gModule.Print("DrexPS: sv_init\n");
  return 1;
}

NVX_EXPORT void DLLClose() { gModule.Print("DrexPS: sv_dealloc\n"); }

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

NVX_EXPORT int16_t Run() {
  gModule.Print("DrexPS: sv_running\n");
  return 1;
}
