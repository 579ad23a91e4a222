// Counter: a device written in C. The device manager loads it (DLLInit),
// reads its level and kind from GetInterface, and calls Init when it is
// started (here on demand, by the first OpenDevice) and Done when it is
// stopped, on the kernel's main thread. Other modules find it through the
// device manager, by name or by its kind, and call its special interface.
#include <stdio.h>

#include <nvx/IComponent.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>

// A kind of its own: 1, 2, 3, 7 and 9 are the system's.
enum { kCounterKind = 100 };

// The special interface. A module that uses it declares the same table.
typedef struct ICounter {
  int32_t (*Next)(void);  // 1, 2, 3, ... since Init
  const char* (*Unit)(void);
} ICounter;

static IKernel* gKernel;
static int32_t gCount;

static void Say(const char* line) {
  if (gKernel->Print) gKernel->Print(line);
}

static const char* Name(void) { return "Counter"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "The NVX developers"; }
static void Reserved(void) {}
static int GetLevel(void) { return 2; }
static int GetKind(void) { return kCounterKind; }

static int32_t Next(void) { return ++gCount; }
static const char* Unit(void) { return "ticks"; }
static ICounter gCounter = {Next, Unit};

static void* GetSpecialInterface(void) { return &gCounter; }
static ISetup* GetSetupInterface(void) { return 0; }

static IDeviceComponent gComponent = {
    .GetName = Name,
    .GetVersion = Version,
    .GetAuthor = Author,
    .Reserved = Reserved,
    .GetLevel = GetLevel,
    .GetKind = GetKind,
    .GetSpecialInterface = GetSpecialInterface,
    .GetSetupInterface = GetSetupInterface,
};

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose(void) {}

NVX_EXPORT IComponent* GetInterface(void) { return (IComponent*)&gComponent; }

NVX_EXPORT NvxFlag Init(void) {
  gCount = 0;
  Say("Counter: started.\n");
  return 1;
}

NVX_EXPORT NvxFlag Done(void) {
  char line[64];
  snprintf(line, sizeof line, "Counter: stopped after %d %s.\n", (int)gCount, Unit());
  Say(line);
  return 1;
}
