#pragma once
// The entry file of a program that is one tool window: NVX_TOOL_PROGRAM
// defines the module's frame and its exports DLLInit, DLLClose,
// GetInterface and Run. Run opens Window (ToolWindowRun.h), built from the
// frame and, when it takes one, the frame's Print.
#include <type_traits>

#include "shared/program/ProgramModule.h"
#include "shared/program/ToolWindowRun.h"

namespace nvx::program {

template <class Window>
int16_t RunToolProgram(ProgramModule& module, void (*print)(const char*)) {
  if constexpr (std::is_constructible_v<Window, ProgramModule&, void (*)(const char*)>)
    return RunToolWindow<Window>(module, print);
  else return RunToolWindow<Window>(module);
}

}  // namespace nvx::program

// NVX_TOOL_PROGRAM("Shown name", "1.0", nvx::tool::ToolWindow)
#define NVX_TOOL_PROGRAM(name, version, Window)                            \
  namespace {                                                              \
  nvx::program::ProgramModule gModule;                                     \
  const char* Name() { return name; }                                      \
  const char* Version() { return version; }                                \
  const char* Author() { return "The NVX developers"; }                    \
  void Terminate() { gModule.RequestQuit(); }                              \
  void Print(const char* text) { gModule.Print(text); }                    \
  }                                                                        \
  NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {         \
    return gModule.Init(kernel, self, {Name, Version, Author, Terminate}); \
  }                                                                        \
  NVX_EXPORT void DLLClose() {}                                            \
  NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }    \
  NVX_EXPORT int16_t Run() { return nvx::program::RunToolProgram<Window>(gModule, Print); }
