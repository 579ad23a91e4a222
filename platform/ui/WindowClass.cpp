/*
 * Keeps one registry of window classes for the whole process, a map whose keys compare without
 * regard to case, behind a single mutex. Lookups hand out shared pointers, so a class object taken
 * out of the map lives on while somebody still holds it. Ordinary registrations and lookups make
 * the standard controls exist before they touch the map.
 */
#include "platform/ui/WindowClass.h"

#include <strings.h>

#include <map>
#include <mutex>

#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::mutex& ClassMutex() {
  static std::mutex m;
  return m;
}
// Guarded by ClassMutex.
std::map<std::string, std::shared_ptr<WindowClass>, CaseLess>& Classes() {
  // Allocated and not deleted, so code running during static destruction still finds a live map.
  static auto* classes = new std::map<std::string, std::shared_ptr<WindowClass>, CaseLess>;
  return *classes;
}

}  // namespace

WindowClass::WindowClass(const WindowClassInfo& info, bool system)
    : name_(info.name),
      proc_(info.proc),
      instance_(info.instance),
      background_(info.background),
      styles_(info.styles),
      system_(system) {}

bool WindowClass::Register(const WindowClassInfo& info, bool system) {
  // With the standard controls in first, an ordinary class that reuses one of their names is
  // refused below as a duplicate.
  if (!system) EnsureSystemClasses();
  if (!info.name || !*info.name || !info.proc) return false;
  std::lock_guard lock(ClassMutex());
  auto& classes = Classes();
  if (classes.count(info.name)) return false;
  classes[info.name] = std::make_shared<WindowClass>(info, system);
  return true;
}

bool WindowClass::Unregister(const char* name, void* instance) {
  if (!name) return false;
  std::shared_ptr<WindowClass> cls;
  {
    std::lock_guard lock(ClassMutex());
    auto it = Classes().find(name);
    if (it == Classes().end() || it->second->System() || it->second->Instance() != instance) return false;
    cls = it->second;
  }
  // The class mutex is released by now; the local shared pointer keeps the address valid for the
  // count.
  if (WindowTable::CountWindowsOfClass(cls.get()) > 0) return false;
  std::lock_guard lock(ClassMutex());
  Classes().erase(name);
  return true;
}

std::shared_ptr<WindowClass> WindowClass::Find(const char* name) {
  EnsureSystemClasses();
  if (!name) return nullptr;
  std::lock_guard lock(ClassMutex());
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second;
}

bool RegisterWindowClass(const WindowClassInfo& info) { return WindowClass::Register(info, false); }
bool UnregisterWindowClass(const char* name, void* instance) { return WindowClass::Unregister(name, instance); }

}  // namespace nvx::platform
