// The KVPIC picture converter program: bitmaps dropped on its window become
// KVPIC pictures with mip-map levels.
#include "KVPICCreator/ConverterWindow.h"
#include "shared/program/ProgramModule.h"

namespace {

nvx::program::ProgramModule module;

const char* Name() { return "KVPIC Creator"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { module.RequestQuit(); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return module.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return module.Interface(); }

NVX_EXPORT int16_t Run() {
  nvx::kvpic::ConverterWindow window(module);
  if (!window.Start()) {
    window.Stop();
    return 0;
  }
  window.Run();
  window.Stop();
  return 1;
}
