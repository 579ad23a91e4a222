#pragma once
// A controller's hold on the running graphics engine: the engine device
// opened through the device manager (and released at the end), and the raw
// input of its window, handed to a listener until Close.
#include <string>

#include "platform/input/RawInput.h"
#include "shared/IEngine.h"
#include "shared/IKernel.h"

namespace nvx::input {

class EngineLink {
 public:
  // Prints "<tag>: ..." and fails when no engine runs or it has no window.
  bool Open(IKernel* kernel, const char* tag, platform::RawInputListener listener, void* context);
  void Close();
  IEngine* Engine() const { return engine_; }
  uint32_t Window() const { return window_; }

 private:
  IKernel* kernel_ = nullptr;
  IComponent* device_ = nullptr;
  IEngine* engine_ = nullptr;
  uint32_t window_ = 0;
  int listener_ = 0;
};

}  // namespace nvx::input
