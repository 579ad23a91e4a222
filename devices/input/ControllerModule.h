#pragma once
// The entry of a controller device module fed by the engine window's raw
// input. ControllerModule<Device, Name, Listener, Setup> holds what lives
// between the exports: the kernel, the running Device (made by Init, which
// opens its link under Name with Listener, and dropped by Done or unload)
// and the setup page, if the device has one. Device has the members
// `ControllerState state` and `EngineLink link`. The component is kind 1
// at level 2; its IController table answers the empty values while the
// device is not running. NVX_CONTROLLER_DEVICE(Module) defines the exports
// DLLInit, DLLClose, GetInterface, Init and Done.
#include <memory>

#include "devices/common/DeviceExport.h"
#include "devices/input/ControllerState.h"
#include "devices/input/ControllerTable.h"
#include "devices/input/EngineLink.h"
#include "shared/ISetup.h"

namespace nvx::input {

// A setup page made when the module loads and freed when it unloads.
struct ControllerSetup {
  ISetup* (*open)(IKernel* kernel);
  void (*close)();
};
inline constexpr ControllerSetup kNoSetupPage = {nullptr, nullptr};

template <class Device, const char* Name, platform::RawInputListener Listener,
          const ControllerSetup& Setup = kNoSetupPage>
struct ControllerModule {
  static inline IKernel* kernel = nullptr;
  static inline std::unique_ptr<Device> device;
  static inline ISetup* setup = nullptr;

  static ControllerState* State() { return device ? &device->state : nullptr; }
  static void* Special() { return const_cast<IController*>(&table); }
  static ISetup* SetupInterface() { return setup; }

  // Whether the module has a setup page; the table's address says so where
  // a function's address would not be a constant to every compiler mode.
  static constexpr bool kHasPage = &Setup != &kNoSetupPage;

  static constexpr IDeviceComponent MakeComponent() {
    IDeviceComponent component = devices::DeviceComponent<Name, 2, DEVICE_CONTROLLER, Special>();
    if constexpr (kHasPage) component.GetSetupInterface = SetupInterface;
    return component;
  }
  static constexpr IDeviceComponent component = MakeComponent();
  static constexpr IController table = ControllerTable<State, &component>();

  static NvxFlag Load(IKernel* k) {
    kernel = k;
    if constexpr (kHasPage) setup = Setup.open(k);
    return 1;
  }
  static void Unload() {
    device.reset();
    setup = nullptr;
    if constexpr (kHasPage) Setup.close();
  }
  static NvxFlag Start() {
    device = std::make_unique<Device>();
    if (device->link.Open(kernel, Name, Listener, device.get())) return 1;
    device.reset();
    return 0;
  }
  static NvxFlag Stop() {
    if (device) device->link.Close();
    device.reset();
    return 1;
  }
};

}  // namespace nvx::input

// NVX_CONTROLLER_DEVICE(Module), Module a ControllerModule<...>.
#define NVX_CONTROLLER_DEVICE(Module)                                                        \
  NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) { return Module::Load(kernel); } \
  NVX_EXPORT void DLLClose() { Module::Unload(); }                                           \
  NVX_EXPORT IComponent* GetInterface() { return Module::table.GetDevice(); }                \
  NVX_EXPORT NvxFlag Init() { return Module::Start(); }                                      \
  NVX_EXPORT NvxFlag Done() { return Module::Stop(); }
