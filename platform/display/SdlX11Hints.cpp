#include "platform/display/SdlX11Hints.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace nvx::platform {
namespace {

// The window manager hints of the Motif convention, which window managers
// read for the functions and decorations a window offers.
struct MotifHints {
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1, kHintsDecorations = 2;
constexpr unsigned long kFunctionMove = 4, kFunctionClose = 32;
constexpr unsigned long kDecorationBorder = 2, kDecorationTitle = 8, kDecorationMenu = 16;

void SetAtoms(Display* display, Window window, const char* property, const char* const* names, int count) {
  Atom values[4];
  for (int i = 0; i < count; ++i) values[i] = XInternAtom(display, names[i], False);
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), count);
}

// Ids of every window created, written on the display thread and read by
// the error handler on whichever thread Xlib reads an error.
// Never freed: SDL may close its connections, where late errors are read,
// as late as the process ends.
std::mutex ourWindowsLock;
std::unordered_set<unsigned long>& OurWindows() {
  static auto* windows = new std::unordered_set<unsigned long>;
  return *windows;
}

bool IsOurs(unsigned long xWindow) {
  std::lock_guard<std::mutex> guard(ourWindowsLock);
  return OurWindows().count(xWindow) != 0;
}

// A window of ours that is no longer valid was destroyed by us or from
// outside; giving the keyboard to one that was unmapped meanwhile fails
// with BadMatch.
bool IsAboutAGoneWindow(const XErrorEvent& error) {
  const bool gone = error.error_code == BadWindow || error.error_code == BadDrawable ||
                    (error.error_code == BadMatch && error.request_code == X_SetInputFocus);
  return gone && IsOurs(error.resourceid);
}

int CatchXError(Display* display, XErrorEvent* error) {
  if (IsAboutAGoneWindow(*error)) return 0;
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "display: X error \"%s\" on request %d.%d (resource 0x%lx), ignored\n", text,
               error->request_code, error->minor_code, error->resourceid);
  return 0;
}

}  // namespace

void CatchXErrors() { XSetErrorHandler(CatchXError); }

void RememberX11Window(unsigned long xWindow) {
  if (!xWindow) return;
  std::lock_guard<std::mutex> guard(ourWindowsLock);
  OurWindows().insert(xWindow);
}

void WatchWindowsDestroyedFromOutside() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

unsigned long DestroyedX11Window(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify ? x.xdestroywindow.window : 0;
}

// A window manager that follows the desktop conventions names its check
// window on the root window.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

void MarkAsModalDialog(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  Window xwindow = info.info.x11.window;
  const char* type[] = {"_NET_WM_WINDOW_TYPE_DIALOG"};
  SetAtoms(display, xwindow, "_NET_WM_WINDOW_TYPE", type, 1);
  const char* state[] = {"_NET_WM_STATE_MODAL"};
  SetAtoms(display, xwindow, "_NET_WM_STATE", state, 1);
  MotifHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                   kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
  Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(display);
}

}  // namespace nvx::platform
