#include "platform/display/DisplayLibrary.h"

#include <dlfcn.h>

namespace nvx::platform {
namespace {

using Factory = DisplayBackend* (*)();

// Any object of this library: dladdr on its address names our file.
const char kAnchor = 0;

std::string LastDlError() {
  const char* text = dlerror();
  return text ? text : "unknown loader error";
}

std::unique_ptr<DisplayBackend> CreateSdl() {
  std::string error;
  return DisplayLibrary::Create(DisplayLibrary::PlatformFolder() + kSdlDisplayLibrary, kSdlDisplayFactory, error);
}

struct Registrar {
  Registrar() { RegisterDisplayBackend("sdl", &CreateSdl); }
} gRegistrar;

}  // namespace

std::string DisplayLibrary::PlatformFolder() {
  Dl_info info{};
  if (!dladdr(&kAnchor, &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::unique_ptr<DisplayBackend> DisplayLibrary::Create(const std::string& path, const char* factorySymbol,
                                                       std::string& error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = LastDlError();
    return nullptr;
  }
  auto factory = reinterpret_cast<Factory>(dlsym(library, factorySymbol));
  if (!factory) {
    error = LastDlError();
    dlclose(library);
    return nullptr;
  }
  // Not closed from here on, even on refusal: the library may have left
  // threads or exit handlers of its own behind.
  std::unique_ptr<DisplayBackend> backend(factory());
  if (!backend) error = path + ": the display cannot be used";
  return backend;
}

}  // namespace nvx::platform
