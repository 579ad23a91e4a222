/*
 * Loads shared objects, looks up their symbols and finds the module that contains an address.
 * OpenModule has the file checked before dlopen sees it. Failure texts go to a buffer kept per
 * thread, which success does not clear, so LastModuleError means something only right after a
 * failure.
 */
#include "platform/Module.h"

#include <dlfcn.h>
#include <limits.h>

#include <cstdio>
#include <cstring>

#include "platform/Directory.h"

namespace nvx::platform {
namespace {

thread_local char tLastError[512] = "";

// The loader's text without the path it may begin with: callers name it.
void KeepError(const char* fallback, const char* path = nullptr) {
  const char* text = dlerror();
  if (!text) text = fallback;
  size_t length = path ? std::strlen(path) : 0;
  // With path "./a.so", the text "./a.so: file too short" is kept as "file too short".
  if (length && std::strncmp(text, path, length) == 0 && std::strncmp(text + length, ": ", 2) == 0) text += length + 2;
  std::snprintf(tLastError, sizeof tLastError, "%s", text);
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
    // The two extra bytes in local are for this "./" prefix.
    std::snprintf(local, sizeof local, "./%s", native);
    target = local;
  }
  if (!IsCompleteModuleFile(target, tLastError, sizeof tLastError)) return nullptr;
  void* module = dlopen(target, RTLD_NOW | RTLD_LOCAL);
  if (!module) KeepError("module could not be loaded", target);
  return module;
}

void* ModuleSymbol(void* module, const char* name) {
  if (!module || !name) return nullptr;
  // Drops an older error, so that KeepError reports the one from this lookup.
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) KeepError("export not found");
  return symbol;
}

const void* ModuleBaseOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

bool KeepModuleOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return false;
  // RTLD_NOLOAD finds the module only if it is already loaded, and RTLD_NODELETE keeps it mapped
  // through later dlclose calls.
  return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

bool CloseModule(void* module) {
  if (!module) return false;
  if (dlclose(module) == 0) return true;
  KeepError("module could not be unloaded");
  return false;
}

const char* LastModuleError() { return tLastError; }

}  // namespace nvx::platform
