// The KVS sprite archive editor program.
#include "KVSCreator/EditorWindow.h"
#include "shared/program/ProgramModule.h"
#include "shared/program/ToolWindowRun.h"

namespace {

nvx::program::ProgramModule gModule;

const char* Name() { return "KVS Creator"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { gModule.RequestQuit(); }
void Print(const char* text) { gModule.Print(text); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return gModule.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

NVX_EXPORT int16_t Run() { return nvx::program::RunToolWindow<nvx::kvs::EditorWindow>(gModule, Print); }
