#pragma once
// What every device module of this folder needs for its exports: the
// IComponent built from the device's name, level and kind.
#include "shared/IComponent.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"

namespace nvx::devices {

inline IComponent* AsComponent(const IDeviceComponent* device) {
  return reinterpret_cast<IComponent*>(const_cast<IDeviceComponent*>(device));
}

// The IComponent of a device: its texts ("1.0", the developers), level,
// kind and special interface; no setup interface. Name is a static text.
template <const char* Name, int Level, int Kind, void* (*Special)()>
constexpr IDeviceComponent DeviceComponent() {
  return {
      .GetName = [] { return Name; },
      .GetVersion = [] { return "1.0"; },
      .GetAuthor = [] { return "The NVX developers"; },
      .Reserved = nullptr,
      .GetLevel = [] { return Level; },
      .GetKind = [] { return Kind; },
      .GetSpecialInterface = Special,
      .GetSetupInterface = nullptr,
  };
}

}  // namespace nvx::devices
