/*
 * Finds the first running engine device, takes its window and registers a raw input listener on
 * it. Open calls Close both to drop an earlier link and to undo a half-made one, so a failed Open
 * leaves no listener behind.
 */
#include "devices/input/EngineLink.h"

#include "shared/IComponent.h"
#include "shared/IDeviceManager.h"
#include "shared/Say.h"

namespace nvx::input {
namespace {

constexpr int kMaxDevices = 64;  // the device list holds at most 50

}  // namespace

bool EngineLink::Open(IKernel* kernel, const char* tag, platform::RawInputListener listener, void* context) {
  Close();
  // Set only after Close, which needs the previous kernel to release the previous device.
  kernel_ = kernel;
  IDeviceManager* devices = kernel && kernel->GetDeviceManager ? kernel->GetDeviceManager() : nullptr;
  int indexes[kMaxDevices];
  const int count = devices ? devices->FindRunningDevicesByKind(DEVICE_ENGINE, indexes) : 0;
  device_ = count > 0 ? devices->OpenDevice(indexes[0]) : nullptr;
  auto* component = reinterpret_cast<IDeviceComponent*>(device_);
  engine_ = component && component->GetSpecialInterface ? static_cast<IEngine*>(component->GetSpecialInterface())
                                                        : nullptr;
  window_ = engine_ && engine_->GetWindow ? engine_->GetWindow() : 0;
  if (!window_) {
    Say(kernel, "%s: No running Drex-Engine with a window was found!\n", tag);
    Close();
    return false;
  }
  listener_ = platform::AddRawInputListener(window_, listener, context);
  return true;
}

void EngineLink::Close() {
  // Zero stands for no listener and null for no device, so closing twice removes and releases
  // nothing more.
  if (listener_) platform::RemoveRawInputListener(listener_);
  listener_ = 0;
  IDeviceManager* devices = kernel_ && kernel_->GetDeviceManager ? kernel_->GetDeviceManager() : nullptr;
  if (device_ && devices) devices->ReleaseDevice(device_);
  device_ = nullptr;
  engine_ = nullptr;
  window_ = 0;
}

}  // namespace nvx::input
