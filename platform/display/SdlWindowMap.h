#pragma once
// The native windows of the SDL back-end and the translation of SDL's
// events. Used only on the display thread.
#include <SDL2/SDL.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace nvx::platform {

class SdlWindowMap {
 public:
  // `wakeups` is held by every thread that posts SDL's wake-up event: SDL
  // reads the window it sends the wake-up to without a lock of its own, so
  // windows are destroyed only while it is held.
  explicit SdlWindowMap(std::mutex& wakeups) : wakeups_(wakeups) {}
  ~SdlWindowMap();

  void Create(const TopLevelInfo& info);
  void Destroy(WindowHandle window);
  void Show(WindowHandle window, bool visible, bool activate = true);
  void SetEnabled(WindowHandle window, bool enabled);
  void Move(WindowHandle window, const Rect& windowRect, const Rect& clientRect);
  void SetTitle(WindowHandle window, const std::string& title);
  // The window's frame from the FrameStore: all of it, or only the area
  // given (client coordinates), which alone is sent to the X server.
  void Draw(WindowHandle window, const Rect* area = nullptr);
  void Raise(WindowHandle window);
  void Handle(const SDL_Event& event);

 private:
  struct Native {
    SDL_Window* sdl = nullptr;
    Rect client;  // desktop coordinates as last requested or reported
    Rect insets;  // window rect minus client rect: left, top, right, bottom
    std::vector<std::string> drops;
    WindowHandle owner = kNoWindow;
    bool modal = false;  // a dialog: kept above its owner, which it disables
    bool popup = false;  // a list that drops down: never takes the keyboard
    bool enabled = true;
    Uint32 placedAt = 0;        // ticks of the program's last placement request
    unsigned long xWindow = 0;  // 0 on other video drivers
    bool gone = false;          // destroyed from outside: sdl is null, Find skips it
    TopLevelInfo made;          // what it was made from (title kept current): shown again, it is made again
  };

  static bool Placing(const Native& native);
  Native* Find(WindowHandle window);
  WindowHandle FromSdl(Uint32 windowId) const;
  void HandleWindowEvent(WindowHandle window, Native& native, const SDL_WindowEvent& e);
  void HandleMouse(const SDL_Event& event);
  void HandleDestroyedFromOutside(unsigned long xWindow);
  void HandleKey(const SDL_Event& event);
  void DestroyNative(SDL_Window* sdl);
  void ReportMoveSize(WindowHandle window, Native& native, const Rect& client);
  void GiveKeyboard(Native& native);
  void Pressed(WindowHandle window);
  Native* ModalDialogOf(WindowHandle owner);

  std::mutex& wakeups_;
  std::map<WindowHandle, Native> windows_;
  std::map<Uint32, WindowHandle> bySdlId_;
};

}  // namespace nvx::platform
