#pragma once
// What every device module of this folder exports, and the name of its
// exports as the device manager binds them.
#include "shared/IComponent.h"
#include "shared/IKernel.h"

#ifndef NVX_EXPORT
#define NVX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace nvx::devices {

// The IComponent of a device: texts, level, kind and its special interface.
inline IComponent* AsComponent(IDeviceComponent* device) { return reinterpret_cast<IComponent*>(device); }

inline void PrintLine(IKernel* kernel, const char* text) {
  if (kernel && kernel->Print && text) kernel->Print(text);
}

}  // namespace nvx::devices
