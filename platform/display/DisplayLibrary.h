#pragma once
// Display back-ends kept in a library of their own beside libnvxplatform.so,
// so that a process maps them (and what they link) only when it chooses them.
// Such a library exports one C-linkage factory,
// DisplayBackend* f(char* why, size_t size), which returns null with the
// reason in `why` when its display cannot be used.
#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"

namespace nvx::platform {

inline constexpr char kSdlDisplayLibrary[] = "libnvxsdl.so";
inline constexpr char kSdlDisplayFactory[] = "nvx_create_sdl_display";

class DisplayLibrary {
 public:
  // The folder libnvxplatform.so was loaded from, ending in '/'; empty when
  // unknown. Found from the loaded file itself, so a copied tree still works.
  static std::string PlatformFolder();
  // A back-end from the factory of the library at path, or null with the
  // reason in error. Once its factory has run, the library stays loaded.
  static std::unique_ptr<DisplayBackend> Create(const std::string& path, const char* factorySymbol, std::string& error);
};

}  // namespace nvx::platform
