#include "platform/display/SdlVideoStart.h"

#include <SDL2/SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace nvx::platform {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The socket of a local X display (":1", ":1.0", "unix:1"), or "".
std::string LocalXSocket(const std::string& display) {
  size_t colon = display.rfind(':');
  if (colon == std::string::npos) return "";
  std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return "";
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
  return "/tmp/.X11-unix/X" + number;
}

// Why SDL could not reach the X display: said from its socket where it is
// local, else in SDL's words.
std::string WhyNoX(const std::string& display) {
  std::string path = LocalXSocket(display);
  std::error_code failed;
  if (!path.empty() && !std::filesystem::exists(path, failed)) return "no X server listens at " + path;
  if (!path.empty()) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool reached = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    std::string reason = reached ? "" : path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    if (!reached) return reason;
  }
  return SDL_GetError();
}

bool InitWith(const char* driver) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  return SDL_Init(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool StartSdlVideo(std::string& why) {
  // Left to itself SDL falls back to drivers that show nothing, so only the
  // display servers the environment names are tried, unless SDL's own
  // variable picks a driver.
  if (!Env("SDL_VIDEODRIVER").empty()) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    why = std::string("SDL_VIDEODRIVER=") + Env("SDL_VIDEODRIVER") + ": " + SDL_GetError();
    return false;
  }
  std::string wayland = Env("WAYLAND_DISPLAY"), x = Env("DISPLAY");
  if (!wayland.empty() && InitWith("wayland")) return true;
  if (!wayland.empty()) why = "cannot open the Wayland display \"" + wayland + "\" (" + SDL_GetError() + ")";
  if (!x.empty() && InitWith("x11")) return true;
  if (!x.empty()) why = "cannot open the X display \"" + x + "\" (" + WhyNoX(x) + ")";
  if (x.empty() && wayland.empty()) why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

}  // namespace nvx::platform
