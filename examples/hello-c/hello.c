// HelloC: the smallest NVX program. DLLInit keeps the kernel table, Run
// (on the program's own thread) prints one line and returns; the kernel
// then unloads the module.
#include <nvx/IComponent.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>

static IKernel* gKernel;

static const char* Name(void) { return "HelloC"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "The NVX developers"; }
static void Reserved(void) {}

// No Terminate: Run does not wait for anything.
static IProgramComponent gComponent = {Name, Version, Author, Reserved, 0, 0};

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose(void) {}

NVX_EXPORT IComponent* GetInterface(void) { return (IComponent*)&gComponent; }

NVX_EXPORT int16_t Run(void) {
  if (!gKernel->Print) return 0;  // no console yet: nothing to say it with
  gKernel->Print("HelloC: Hello from a program written in C.\n");
  return 1;
}
