#include "platform/Module.h"

#include <dlfcn.h>
#include <limits.h>

#include <cstdio>
#include <cstring>

#include "platform/Directory.h"

namespace nvx::platform {
namespace {

thread_local char tLastError[512] = "";

void KeepError(const char* fallback) {
  const char* text = dlerror();
  std::snprintf(tLastError, sizeof tLastError, "%s", text ? text : fallback);
}

}  // namespace

void* OpenModule(const char* path) {
  char native[PATH_MAX];
  if (!path || !ToNativePath(path, native, sizeof native)) {
    std::snprintf(tLastError, sizeof tLastError, "invalid module path");
    return nullptr;
  }
  // A name without a folder would make the loader search system folders.
  char local[PATH_MAX + 2];
  const char* target = native;
  if (!std::strchr(native, '/')) {
    std::snprintf(local, sizeof local, "./%s", native);
    target = local;
  }
  void* module = dlopen(target, RTLD_NOW | RTLD_LOCAL);
  if (!module) KeepError("module could not be loaded");
  return module;
}

void* ModuleSymbol(void* module, const char* name) {
  if (!module || !name) return nullptr;
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) KeepError("export not found");
  return symbol;
}

bool CloseModule(void* module) {
  if (!module) return false;
  if (dlclose(module) == 0) return true;
  KeepError("module could not be unloaded");
  return false;
}

const char* LastModuleError() { return tLastError; }

}  // namespace nvx::platform
