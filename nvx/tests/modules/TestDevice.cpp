// A device for the tests, shaped by compile definitions: DEVICE_NAME,
// DEVICE_LEVEL, DEVICE_KIND, OPENS (a device name opened in Init and
// released in Done), NO_GET_INTERFACE, NULL_INTERFACE, INIT_FAILS,
// RAISES_STOP_SIGNALS (Init sends the process many interrupt, terminate and
// hang-up signals from three threads at once).
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "shared/IComponent.h"
#include "shared/IDeviceManager.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"
#include "shared/Say.h"

namespace {
IKernel* kernel = nullptr;
IComponent* opened = nullptr;

void Say(const char* what) { nvx::Say(kernel, "TestDevice %s: %s\n", DEVICE_NAME, what); }

const char* Name() { return DEVICE_NAME; }
const char* Version() { return "1.0"; }
const char* Author() { return "tests"; }
int Level() { return DEVICE_LEVEL; }
int Kind() { return DEVICE_KIND; }
// Unused when NO_GET_INTERFACE or NULL_INTERFACE is defined, hence the attribute.
[[maybe_unused]] IDeviceComponent component = {
    .GetName = Name,
    .GetVersion = Version,
    .GetAuthor = Author,
    .Reserved = nullptr,
    .GetLevel = Level,
    .GetKind = Kind,
    .GetSpecialInterface = nullptr,
    .GetSetupInterface = nullptr,
};

// Null before DLLInit has stored the table, or when the table has no such entry, so callers test
// the result.
IDeviceManager* Devices() { return kernel && kernel->GetDeviceManager ? kernel->GetDeviceManager() : nullptr; }

// Sends 3 times 200 signals and returns only when all are sent. Equal signals that are still
// pending merge, so a handler may run fewer than 600 times.
[[maybe_unused]] void RaiseStopSignals() {
  std::vector<std::thread> senders;
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    senders.emplace_back([signal] {
      for (int i = 0; i < 200; i++) kill(getpid(), signal);
    });
  for (std::thread& sender : senders) sender.join();
}
}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* table, ModuleHandle) {
  // Stored first, because Say passes this pointer on.
  kernel = table;
  Say("DLLInit");
  return 1;
}

NVX_EXPORT void DLLClose() { Say("DLLClose"); }

#ifndef NO_GET_INTERFACE
NVX_EXPORT IComponent* GetInterface() {
#ifdef NULL_INTERFACE
  return nullptr;
#else
  return reinterpret_cast<IComponent*>(&component);
#endif
}
#endif

NVX_EXPORT NvxFlag Init() {
  Say("Init");
#ifdef RAISES_STOP_SIGNALS
  RaiseStopSignals();
  Say("signals sent");
#endif
#ifdef INIT_FAILS
  // A failing Init returns before the OPENS part, so it leaves no device open.
  return 0;
#else
#ifdef OPENS
  if (IDeviceManager* devices = Devices()) {
    int index = devices->FindDevice(OPENS);
    // A negative index means the device was not found. Init then only reports it and still
    // succeeds, with opened null.
    opened = index >= 0 ? devices->OpenDevice(index) : nullptr;
    Say(opened ? "opened " OPENS : "could not open " OPENS);
  }
#endif
  return 1;
#endif
}

NVX_EXPORT NvxFlag Done() {
  Say("Done");
  if (opened) {
    if (IDeviceManager* devices = Devices()) devices->ReleaseDevice(opened);
    // Cleared so that a second Done does not release the device again.
    opened = nullptr;
  }
  return 1;
}
