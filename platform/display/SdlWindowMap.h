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

// The native client size of each window out of full screen, written by the
// display thread and read by any.
struct ShownSizes {
  std::mutex lock;
  std::map<WindowHandle, Size> sizes;
};

class SdlWindowMap {
 public:
  // `wakeups` is held by every thread that posts SDL's wake-up event: SDL
  // reads the window it sends the wake-up to without a lock of its own, so
  // windows are destroyed only while it is held.
  SdlWindowMap(std::mutex& wakeups, ShownSizes& shown) : wakeups_(wakeups), shown_(shown) {}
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
  void SetScaling(WindowHandle window, ScaleMode mode, int shownWidth, int shownHeight);
  void SetFullScreen(WindowHandle window, bool fullScreen);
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
    Uint32 placedAt = 0;                 // ticks of the program's last placement request
    unsigned long xWindow = 0;           // 0 on other video drivers
    bool gone = false;                   // destroyed from outside: sdl is null, Find skips it
    TopLevelInfo made;                   // what it was made from (title kept current): shown again, it is made again
    ScaleMode mode = ScaleMode::Resize;  // else client keeps its size, shown scaled
    bool fullScreen = false;
    bool ownFullScreen = false;  // no window manager: the window itself covers the display
    SDL_Rect windowed{};         // where the window was before (own full screen)
    SDL_Point wholeDrawnAt{};    // surface size of the last whole drawing: a part alone leaves the rest unpainted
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
  // Native window position to client position (the same unless scaled).
  Point ToClient(const Native& native, int x, int y) const;
  void NoteShownSize(WindowHandle window, const Native& native);
  bool DrawScaled(Native& native, SDL_Surface* target, const Bitmap& frame, const Rect* area, SDL_Rect& part);

  std::mutex& wakeups_;
  std::map<WindowHandle, Native> windows_;
  std::map<Uint32, WindowHandle> bySdlId_;
  ShownSizes& shown_;
  std::vector<uint32_t> scaled_;  // the part of a scaled window being drawn
};

}  // namespace nvx::platform
