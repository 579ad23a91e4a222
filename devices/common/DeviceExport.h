#pragma once
// What every device module of this folder needs for its exports.
#include "shared/IComponent.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"

namespace nvx::devices {

// The IComponent of a device: texts, level, kind and its special interface.
inline IComponent* AsComponent(const IDeviceComponent* device) {
  return reinterpret_cast<IComponent*>(const_cast<IDeviceComponent*>(device));
}

}  // namespace nvx::devices
