// The parts of the SDL back-end's windows that show a window scaled or in
// full screen: a scaled window keeps the window system's client size while
// its native window has a size of its own; the picture is drawn into it by
// nearest sampling and the mouse is mapped back (platform/display/WindowScaling.h).
#include <algorithm>

#include "platform/display/SdlWindowMap.h"
#include "platform/display/SdlX11Hints.h"

namespace nvx::platform {

void SdlWindowMap::SetScaling(WindowHandle window, ScaleMode mode, int shownWidth, int shownHeight) {
  Native* native = Find(window);
  if (!native) return;
  native->mode = mode;
  if (mode == ScaleMode::Resize) shownWidth = native->client.Width(), shownHeight = native->client.Height();
  if (shownWidth > 0 && shownHeight > 0 && !native->fullScreen) {
    native->placedAt = SDL_GetTicks();
    SDL_SetWindowSize(native->sdl, shownWidth, shownHeight);
  }
  NoteShownSize(window, *native);
  Draw(window);
}

// A window manager is asked for full screen; without one the window
// covers the display by itself and goes back where it was.
void SdlWindowMap::SetFullScreen(WindowHandle window, bool fullScreen) {
  Native* native = Find(window);
  if (!native || native->fullScreen == fullScreen) return;
  native->placedAt = 0;  // the moves that follow are the display's own
  if (fullScreen) native->ownFullScreen = !HasWindowManager(native->sdl);
  if (native->ownFullScreen) {
    SDL_Rect to = native->windowed;
    if (fullScreen) {
      SDL_GetWindowPosition(native->sdl, &native->windowed.x, &native->windowed.y);
      SDL_GetWindowSize(native->sdl, &native->windowed.w, &native->windowed.h);
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(native->sdl), 0), &to);
    }
    native->fullScreen = fullScreen;
    SDL_SetWindowPosition(native->sdl, to.x, to.y);
    SDL_SetWindowSize(native->sdl, to.w, to.h);
    if (fullScreen) SDL_RaiseWindow(native->sdl);
  } else {
    native->fullScreen = fullScreen;
    if (SDL_SetWindowFullscreen(native->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      SDL_Log("display: cannot change full screen: %s", SDL_GetError());
  }
  if (!fullScreen) NoteShownSize(window, *native);
  Draw(window);
}

void SdlWindowMap::NoteShownSize(WindowHandle window, const Native& native) {
  if (!native.sdl || native.fullScreen) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(native.sdl, &w, &h);
  std::lock_guard<std::mutex> guard(shown_.lock);
  shown_.sizes[window] = Size{w, h};
}

Point SdlWindowMap::ToClient(const Native& native, int x, int y) const {
  if (native.mode == ScaleMode::Resize || !native.sdl) return {x, y};
  int w = 0, h = 0;
  SDL_GetWindowSize(native.sdl, &w, &h);
  const int pw = native.client.Width(), ph = native.client.Height();
  return WindowToPicture({x, y}, ScaledArea(native.mode, pw, ph, w, h), pw, ph);
}

// Only the window pixels that show the area are scaled and sent; a whole
// drawing fills the bars too.
bool SdlWindowMap::DrawScaled(Native& native, SDL_Surface* target, const Bitmap& frame, const Rect* area,
                              SDL_Rect& part) {
  const Rect shown = ScaledArea(native.mode, frame.width, frame.height, target->w, target->h);
  const Rect r = area ? PictureToWindow(*area, shown, frame.width, frame.height) : shown;
  if (r.IsEmpty()) return false;
  if (!area) {
    const Rect bars[] = {{0, 0, target->w, shown.top},
                         {0, shown.bottom, target->w, target->h},
                         {0, shown.top, shown.left, shown.bottom},
                         {shown.right, shown.top, target->w, shown.bottom}};
    for (const Rect& bar : bars) {
      if (bar.IsEmpty()) continue;
      SDL_Rect b{bar.left, bar.top, bar.Width(), bar.Height()};
      SDL_FillRect(target, &b, SDL_MapRGB(target->format, 0, 0, 0));
    }
  }
  scaled_.resize(size_t(r.Width()) * size_t(r.Height()));
  ScalePicture(frame, shown, r, scaled_.data(), r.Width());
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(scaled_.data(), r.Width(), r.Height(), 32, r.Width() * 4,
                                                           SDL_PIXELFORMAT_RGB888);
  if (!source) return false;
  part = SDL_Rect{r.left, r.top, r.Width(), r.Height()};
  SDL_Rect to = part;
  SDL_BlitSurface(source, nullptr, target, &to);
  SDL_FreeSurface(source);
  return true;
}

}  // namespace nvx::platform
