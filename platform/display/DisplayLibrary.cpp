#include "platform/display/DisplayLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace nvx::platform {
namespace {

using Factory = DisplayBackend* (*)(char* why, size_t size);

// Any object of this library: dladdr on its address names our file.
const char kAnchor = 0;

std::string LastDlError() {
  const char* text = dlerror();
  return text ? text : "unknown loader error";
}

std::string LoadedFolder() {
  Dl_info info{};
  if (!dladdr(&kAnchor, &info) || !info.dli_fname || !*info.dli_fname) return {};
  std::error_code failed;
  std::filesystem::path file = std::filesystem::absolute(info.dli_fname, failed);
  if (failed) return {};
  return file.parent_path().string() + "/";
}

// Taken while the library loads: a name found through a relative search path
// would mean something else once the process changes its folder.
const std::string gPlatformFolder = LoadedFolder();

std::unique_ptr<DisplayBackend> CreateSdl(std::string& why) {
  return DisplayLibrary::Create(DisplayLibrary::PlatformFolder() + kSdlDisplayLibrary, kSdlDisplayFactory, why);
}

struct Registrar {
  Registrar() { RegisterDisplayBackend("sdl", &CreateSdl); }
} gRegistrar;

}  // namespace

std::string DisplayLibrary::PlatformFolder() { return gPlatformFolder; }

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
  char why[512] = "";
  std::unique_ptr<DisplayBackend> backend(factory(why, sizeof why));
  if (!backend) error = why[0] ? why : path + ": the display cannot be used";
  return backend;
}

}  // namespace nvx::platform
