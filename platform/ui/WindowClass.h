#pragma once
// Registered window classes. Names are unique ignoring case; the standard
// controls are registered by the window system itself and cannot be removed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/WindowSystem.h"

namespace nvx::platform {

class WindowClass {
 public:
  WindowClass(const WindowClassInfo& info, bool system);
  const std::string& Name() const { return name_; }
  WindowProc Proc() const { return proc_; }
  void* Instance() const { return instance_; }
  uint32_t Background() const { return background_; }
  uint32_t Styles() const { return styles_; }
  bool System() const { return system_; }

  static bool Register(const WindowClassInfo& info, bool system = false);
  static bool Unregister(const char* name, void* instance);
  static std::shared_ptr<WindowClass> Find(const char* name);

 private:
  std::string name_;
  WindowProc proc_;
  void* instance_;
  uint32_t background_;
  uint32_t styles_;
  bool system_;
};

// Registers the standard controls once.
void EnsureSystemClasses();

}  // namespace nvx::platform
