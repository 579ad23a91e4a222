// The KVPIC picture converter program: bitmaps dropped on its window become
// KVPIC pictures with mip-map levels.
#include "KVPICCreator/ConverterWindow.h"
#include "shared/program/ProgramModule.h"
#include "shared/program/ToolWindowRun.h"

namespace {

nvx::program::ProgramModule gModule;

const char* Name() { return "KVPIC Creator"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { gModule.RequestQuit(); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return gModule.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

NVX_EXPORT int16_t Run() { return nvx::program::RunToolWindow<nvx::kvpic::ConverterWindow>(gModule); }
