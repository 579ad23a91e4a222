// Chooses the display back-end once, on first use, from the environment.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/automation/ScriptRunner.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/HeadlessDisplay.h"

namespace nvx::platform {
namespace {

// Factories register from static constructors; the lock guards the map
// against a registration racing the first Display() call.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, DisplayFactory>& Registry() {
  static std::map<std::string, DisplayFactory> factories;
  return factories;
}

DisplayFactory FindFactory(const std::string& name) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

// Never deleted: threads may still call it while the process exits; once
// stopped it shows nothing.
std::atomic<DisplayBackend*> gBackend{nullptr};

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::unique_ptr<DisplayBackend> Choose() {
  std::string name = ChosenDisplayName(), why;
  DisplayFactory factory = FindFactory(name);
  std::unique_ptr<DisplayBackend> backend = factory ? factory(why) : nullptr;
  if (backend) return backend;
  if (!factory) why = "no such display";
  if (name != "headless") {
    std::fprintf(stderr, "display: cannot use \"%s\": %s, running headless\n", name.c_str(), why.c_str());
  }
  factory = FindFactory("headless");
  if (factory) backend = factory(why);
  return backend ? std::move(backend) : std::make_unique<HeadlessDisplay>();
}

}  // namespace

void RegisterDisplayBackend(const char* name, DisplayFactory factory) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  Registry()[name] = factory;
}

std::string ChosenDisplayName() {
  const char* chosen = std::getenv("NVX_DISPLAY");
  if (chosen && *chosen) return chosen;
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") ? "sdl" : "headless";
}

DisplayBackend& Display() {
  static std::once_flag once;
  bool first = false;
  std::call_once(once, [&] {
    gBackend = Choose().release();
    // Runs ahead of the exit handlers registered before it, those of the
    // libraries SDL's thread still uses among them.
    std::atexit(StopDisplay);
    first = true;
  });
  // The first use of the display is the first use of the window system:
  // the place where a script named in the environment starts.
  if (first) automation::StartScriptFromEnvironment();
  return *gBackend;
}

void StopDisplay() {
  if (DisplayBackend* backend = gBackend.load()) backend->Stop();
}

}  // namespace nvx::platform
