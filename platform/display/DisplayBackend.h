#pragma once
// The contract between the window system and a display back-end.
//
// The window system calls a DisplayBackend for its top-level windows, from
// whatever thread owns the window (several at once: an implementation guards
// its own state). A back-end reports user input and user actions back with
// the Display* functions below; those only post messages and never block on
// a window procedure, so they may be called from a display thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Rect.h"
#include "platform/display/WindowScaling.h"
#include "platform/ui/RoutedInput.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct TopLevelInfo {
  WindowHandle window = kNoWindow;
  WindowHandle owner = kNoWindow;
  std::string title;
  Rect windowRect;  // desktop coordinates, frame included
  Rect clientRect;  // desktop coordinates of the client area
  uint32_t styles = 0;
  uint32_t exStyles = 0;
  bool visible = false;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual const char* Name() const = 0;
  // The usable desktop area in desktop coordinates.
  virtual Rect DesktopRect() = 0;
  // Whether anybody can see the windows (false: frames are only read).
  virtual bool ShowsWindows() const { return true; }

  virtual void WindowCreated(const TopLevelInfo& info) = 0;
  virtual void WindowDestroyed(WindowHandle window) = 0;
  // `activate` false: the window appears without taking the keyboard.
  virtual void WindowShown(WindowHandle window, bool visible, bool activate) = 0;
  // Moved or resized by the program (not reported back as a user move).
  virtual void WindowMoved(WindowHandle window, const Rect& windowRect, const Rect& clientRect) = 0;
  virtual void WindowTitleChanged(WindowHandle window, const std::string& title) = 0;
  virtual void WindowEnabled(WindowHandle window, bool enabled) {}
  // A finished frame: the client-area surface after painting. dirty is the
  // part that changed (surface coordinates). The surface is only valid
  // during the call: copy what is needed.
  virtual void Present(WindowHandle window, const Bitmap& surface, const Rect& dirty) = 0;
  virtual void RaiseWindow(WindowHandle window) = 0;
  // Whether a native window can be of another size than the window
  // system's window it shows (only then do the three calls below matter).
  virtual bool ScalesWindows() const { return false; }
  // The window keeps its client size while its native window is shown at
  // shownWidth x shownHeight (0: the size it has), the client area drawn
  // into it as the mode says; Resize (the start) makes the native window
  // follow the client size again, and the user's sizing reported back.
  virtual void WindowScaling(WindowHandle window, ScaleMode mode, int shownWidth, int shownHeight) {}
  // Desktop full screen, with the same scaling; off gives the size and
  // place the window had before.
  virtual void WindowFullScreen(WindowHandle window, bool fullScreen) {}
  // The native client size out of full screen; false when not known.
  virtual bool ShownSize(WindowHandle window, Size& size) { return false; }
  // The desktop's clipboard, for a back-end that has one: false leaves the
  // text to the process (see platform/Clipboard.h).
  virtual bool SetClipboardText(const std::string& text) { return false; }
  virtual bool GetClipboardText(std::string& text) { return false; }
  // Closes the native windows and ends a thread of the back-end's own,
  // waiting for it; later calls show nothing.
  virtual void Stop() {}
};

// ---- Selection --------------------------------------------------------
// A factory returns null when its display cannot be used (no X server, ...),
// with the reason in `why`.
using DisplayFactory = std::unique_ptr<DisplayBackend> (*)(std::string& why);
// Called by each back-end, typically from a static registrar in its .cpp.
void RegisterDisplayBackend(const char* name, DisplayFactory factory);
// The back-end in use, chosen on first call: NVX_DISPLAY=sdl|headless, else
// "sdl" when DISPLAY or WAYLAND_DISPLAY is set, else "headless"; falls back
// to "headless" and then to a back-end that shows nothing.
DisplayBackend& Display();
// The name Display() would choose, from the environment.
std::string ChosenDisplayName();
// Stops the back-end in use, if one was chosen: a program calls it when its
// windows are gone, before it returns from main. It also runs at exit, ahead
// of what the back-end's thread still uses.
void StopDisplay();

// ---- Input from the back-end ------------------------------------------
// Positions are client coordinates of the top-level window; modifiers are
// keymod:: bits. wheelDelta is +120 per notch away from the user.
void DisplayMouse(WindowHandle topLevel, MouseAction action, MouseButton button, int x, int y, int modifiers,
                  int wheelDelta = 0);
// key is a key:: code; a back-end sends characters separately with DisplayChar.
void DisplayKey(WindowHandle topLevel, bool down, int keyCode, int modifiers);
void DisplayChar(WindowHandle topLevel, uint32_t codepoint, int modifiers);
// The user moved or resized the window (desktop coordinates, frame included).
void DisplayUserMoveSize(WindowHandle topLevel, const Rect& windowRect);
void DisplayCloseRequest(WindowHandle topLevel);
void DisplayActivate(WindowHandle topLevel, bool active);
void DisplayDropFiles(WindowHandle topLevel, const std::vector<std::string>& paths, int x, int y);
// Asks for the whole window to be painted and presented again (exposed).
void DisplayRepaint(WindowHandle topLevel);

}  // namespace nvx::platform
