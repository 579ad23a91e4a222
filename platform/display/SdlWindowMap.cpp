#include "platform/display/SdlWindowMap.h"

#include "platform/canvas/Font.h"
#include "platform/display/FrameStore.h"
#include "platform/display/SdlKeys.h"
#include "platform/display/SdlX11Hints.h"
#include "platform/input/RawInput.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {
namespace {

bool IsPopup(const TopLevelInfo& info) { return info.owner && (info.styles & style::kCaption) != style::kCaption; }

Uint32 FlagsFor(const TopLevelInfo& info) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (info.styles & style::kSizingFrame) flags |= SDL_WINDOW_RESIZABLE;
  if ((info.styles & style::kCaption) != style::kCaption) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
  // Left alone by a window manager: placed where asked, above, never focused.
  if (IsPopup(info)) flags |= SDL_WINDOW_POPUP_MENU;
  return flags;
}

// How long after a placement a window manager's move is taken as its way of
// carrying it out rather than as the user's.
constexpr Uint32 kPlacingMs = 1000;

Rect InsetsOf(const Rect& windowRect, const Rect& client) {
  return Rect{client.left - windowRect.left, client.top - windowRect.top, windowRect.right - client.right,
              windowRect.bottom - client.bottom};
}

MouseButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

}  // namespace

bool SdlWindowMap::Placing(const Native& native) {
  return native.placedAt && !SDL_TICKS_PASSED(SDL_GetTicks(), native.placedAt + kPlacingMs);
}

SdlWindowMap::~SdlWindowMap() {
  for (auto& [handle, native] : windows_)
    if (native.sdl) DestroyNative(native.sdl);
}

void SdlWindowMap::DestroyNative(SDL_Window* sdl) {
  std::lock_guard<std::mutex> guard(wakeups_);
  SDL_DestroyWindow(sdl);
}

// A window destroyed from outside is no longer found.
SdlWindowMap::Native* SdlWindowMap::Find(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() || it->second.gone ? nullptr : &it->second;
}

WindowHandle SdlWindowMap::FromSdl(Uint32 windowId) const {
  auto it = bySdlId_.find(windowId);
  return it == bySdlId_.end() ? kNoWindow : it->second;
}

void SdlWindowMap::Create(const TopLevelInfo& info) {
  const Rect& c = info.clientRect;
  SDL_Window* sdl = SDL_CreateWindow(info.title.c_str(), c.left, c.top, std::max(c.Width(), 1), std::max(c.Height(), 1),
                                     FlagsFor(info));
  if (!sdl) {
    SDL_Log("display: cannot create a window: %s", SDL_GetError());
    return;
  }
  Native native;
  native.sdl = sdl;
  native.client = c;
  native.insets = InsetsOf(info.windowRect, c);
  native.owner = info.owner;
  native.modal = (info.exStyles & exstyle::kDialogModalFrame) != 0;
  native.popup = IsPopup(info);
  native.enabled = (info.styles & style::kDisabled) == 0;
  native.placedAt = SDL_GetTicks();
  native.xWindow = X11WindowOf(sdl);
  RememberX11Window(native.xWindow);
  native.made = info;
  windows_[info.window] = native;
  bySdlId_[SDL_GetWindowID(sdl)] = info.window;
  NoteShownSize(info.window, windows_[info.window]);
  // A dialog stays above the window it belongs to.
  if (info.exStyles & exstyle::kDialogModalFrame) {
    MarkAsModalDialog(sdl);
    if (Native* owner = Find(info.owner)) SDL_SetWindowModalFor(sdl, owner->sdl);
  }
  if (info.visible) Show(info.window, true);
}

void SdlWindowMap::Destroy(WindowHandle window) {
  if (auto it = windows_.find(window); it != windows_.end() && it->second.gone) {
    windows_.erase(it);
    return;
  }
  Native* native = Find(window);
  if (!native) return;
  bool hadKeyboard = SDL_GetKeyboardFocus() == native->sdl;
  WindowHandle owner = native->owner;
  bySdlId_.erase(SDL_GetWindowID(native->sdl));
  DestroyNative(native->sdl);
  windows_.erase(window);
  {
    std::lock_guard<std::mutex> guard(shown_.lock);
    shown_.sizes.erase(window);
  }
  // Without a window manager the keyboard would go nowhere.
  Native* back = Find(owner);
  if (hadKeyboard && back) GiveKeyboard(*back);
}

void SdlWindowMap::Show(WindowHandle window, bool visible, bool activate) {
  // A window destroyed from outside is still its program's: shown again, it
  // is made again where it last was.
  if (auto it = windows_.find(window); visible && it != windows_.end() && it->second.gone) {
    TopLevelInfo info = it->second.made;
    const Rect& c = it->second.client;
    const Rect& in = it->second.insets;
    info.clientRect = c;
    info.windowRect = Rect{c.left - in.left, c.top - in.top, c.right + in.right, c.bottom + in.bottom};
    info.visible = false;
    windows_.erase(it);
    Create(info);
  }
  Native* native = Find(window);
  if (!native) return;
  if (!visible) {
    SDL_HideWindow(native->sdl);
    return;
  }
  // SDL focuses a window it shows when no window manager does.
  SDL_Window* keyboard = SDL_GetKeyboardFocus();
  SDL_ShowWindow(native->sdl);
  if ((!activate || native->popup) && keyboard && keyboard != native->sdl) SDL_SetWindowInputFocus(keyboard);
  Draw(window);
}

void SdlWindowMap::SetEnabled(WindowHandle window, bool enabled) {
  if (Native* native = Find(window)) native->enabled = enabled;
}

void SdlWindowMap::GiveKeyboard(Native& native) {
  SDL_RaiseWindow(native.sdl);
  SDL_SetWindowInputFocus(native.sdl);
}

SdlWindowMap::Native* SdlWindowMap::ModalDialogOf(WindowHandle owner) {
  for (auto& [handle, native] : windows_)
    if (native.owner == owner && native.modal && !native.gone) return &native;
  return nullptr;
}

// A press in a window gives it the keyboard, as window managers do, and
// without one too; a window a dialog disabled hands it to the dialog.
void SdlWindowMap::Pressed(WindowHandle window) {
  Native* native = Find(window);
  if (!native || native->popup) return;
  if (!native->enabled) {
    if (Native* dialog = ModalDialogOf(window)) GiveKeyboard(*dialog);
    return;
  }
  if (SDL_GetKeyboardFocus() != native->sdl) GiveKeyboard(*native);
}

void SdlWindowMap::Move(WindowHandle window, const Rect& windowRect, const Rect& clientRect) {
  Native* native = Find(window);
  if (!native) return;
  // Full screen keeps the screen; the window comes back where it was.
  if (native->fullScreen) return;
  native->client = clientRect;
  native->insets = InsetsOf(windowRect, clientRect);
  native->placedAt = SDL_GetTicks();
  SDL_SetWindowPosition(native->sdl, clientRect.left, clientRect.top);
  // A scaled window keeps the size it is shown at.
  if (native->mode != ScaleMode::Resize) return;
  SDL_SetWindowSize(native->sdl, std::max(clientRect.Width(), 1), std::max(clientRect.Height(), 1));
}

void SdlWindowMap::SetTitle(WindowHandle window, const std::string& title) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.made.title = title;
  if (Native* native = Find(window)) SDL_SetWindowTitle(native->sdl, title.c_str());
}

void SdlWindowMap::Draw(WindowHandle window, const Rect* area) {
  Native* native = Find(window);
  if (!native) return;
  SDL_Surface* target = SDL_GetWindowSurface(native->sdl);
  if (!target) return;
  // A new surface (first drawing, or the window changed size before a
  // frame was there) gets the whole picture and its bars once.
  if (native->wholeDrawnAt.x != target->w || native->wholeDrawnAt.y != target->h) area = nullptr;
  bool drawn = false;
  SDL_Rect part{};
  FrameStore::Instance().Visit(window, [&](const Bitmap& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    if (native->mode != ScaleMode::Resize) {
      drawn = DrawScaled(*native, target, frame, area, part);
      return;
    }
    const Rect r = area ? area->Intersect(Rect{0, 0, frame.width, frame.height})
                        : Rect{0, 0, frame.width, frame.height};
    if (r.IsEmpty()) return;
    // SDL only reads the pixels: the surface wraps the stored frame.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels.data()), frame.width,
                                                             frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    part = SDL_Rect{r.left, r.top, r.Width(), r.Height()};
    SDL_Rect to = part;
    SDL_BlitSurface(source, &part, target, &to);
    SDL_FreeSurface(source);
    drawn = true;
  });
  if (!drawn) return;
  if (area) {
    SDL_UpdateWindowSurfaceRects(native->sdl, &part, 1);
  } else {
    native->wholeDrawnAt = SDL_Point{target->w, target->h};
    SDL_UpdateWindowSurface(native->sdl);
  }
}

void SdlWindowMap::Raise(WindowHandle window) {
  if (Native* native = Find(window)) GiveKeyboard(*native);
}

void SdlWindowMap::ReportMoveSize(WindowHandle window, Native& native, const Rect& client) {
  // Moves the program asked for come back as events too; only a change is news.
  if (client == native.client) return;
  native.client = client;
  const Rect& in = native.insets;
  DisplayUserMoveSize(
      window, Rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom});
}

void SdlWindowMap::HandleWindowEvent(WindowHandle window, Native& native, const SDL_WindowEvent& e) {
  Rect c = native.client;
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      if (Placing(native) && (e.data1 != c.left || e.data2 != c.top)) {
        // The manager put its frame where the client was to be, or a move
        // from before the placement arrived late: the client goes where the
        // program asked, once (SDL takes the frame into account by now).
        native.placedAt = 0;
        SDL_SetWindowPosition(native.sdl, c.left, c.top);
        break;
      }
      ReportMoveSize(window, native, Rect::FromSize(e.data1, e.data2, c.Width(), c.Height()));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteShownSize(window, native);
      // A scaled window keeps its client size: only the picture grows.
      if (native.mode == ScaleMode::Resize)
        ReportMoveSize(window, native, Rect::FromSize(c.left, c.top, e.data1, e.data2));
      Draw(window);
      break;
    case SDL_WINDOWEVENT_EXPOSED: Draw(window); break;
    case SDL_WINDOWEVENT_CLOSE: DisplayCloseRequest(window); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!native.popup) DisplayActivate(window, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!native.popup) DisplayActivate(window, false);
      break;
    default: break;
  }
}

void SdlWindowMap::HandleMouse(const SDL_Event& event) {
  int modifiers = ModifiersFromSdl(Uint16(SDL_GetModState()));
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      WindowHandle w = FromSdl(event.motion.windowID);
      const Native* native = Find(w);
      if (!native) break;
      const Point at = ToClient(*native, event.motion.x, event.motion.y);
      DisplayMouse(w, MouseAction::Move, MouseButton::None, at.x, at.y, modifiers);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      WindowHandle w = FromSdl(b.windowID);
      const Native* native = Find(w);
      if (!native || ButtonOf(b.button) == MouseButton::None) break;
      const Point at = ToClient(*native, b.x, b.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) Pressed(w);
      MouseAction action = event.type == SDL_MOUSEBUTTONUP ? MouseAction::Up
                           : b.clicks == 2                 ? MouseAction::DoubleClick
                                                           : MouseAction::Down;
      DisplayMouse(w, action, ButtonOf(b.button), at.x, at.y, modifiers);
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowHandle w = FromSdl(event.wheel.windowID);
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      const Native* native = Find(w);
      if (!native) break;
      const Point at = ToClient(*native, x, y);
      DisplayMouse(w, MouseAction::Wheel, MouseButton::None, at.x, at.y, modifiers, notches * 120);
      break;
    }
    default: break;
  }
}

void SdlWindowMap::HandleKey(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    WindowHandle w = FromSdl(event.text.windowID);
    std::string_view text(event.text.text);
    size_t pos = 0;
    while (w && pos < text.size()) DisplayChar(w, NextCodepoint(text, &pos), 0);
    return;
  }
  WindowHandle w = FromSdl(event.key.windowID);
  int code = KeyCodeFromSdl(event.key.keysym.sym);
  const char* name = RawKeyNameFromSdl(event.key.keysym.sym);
  if (w && name && !event.key.repeat) DeliverRawKey(w, event.type == SDL_KEYDOWN, name);
  if (w && code) DisplayKey(w, event.type == SDL_KEYDOWN, code, ModifiersFromSdl(event.key.keysym.mod));
}

// A window that another client destroyed is taken as a close of it; the
// program then destroys it as usual, and the X server's answers to what SDL
// still asks of it are dropped.
void SdlWindowMap::HandleDestroyedFromOutside(unsigned long xWindow) {
  for (auto& [handle, native] : windows_) {
    if (native.xWindow != xWindow || native.gone) continue;
    // At once, so that SDL never picks it to send a wake-up to.
    bySdlId_.erase(SDL_GetWindowID(native.sdl));
    DestroyNative(native.sdl);
    native.sdl = nullptr;
    native.gone = true;
    DisplayCloseRequest(handle);
    return;
  }
}

void SdlWindowMap::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_SYSWMEVENT:
      if (unsigned long destroyed = DestroyedX11Window(event)) HandleDestroyedFromOutside(destroyed);
      break;
    case SDL_WINDOWEVENT: {
      WindowHandle w = FromSdl(event.window.windowID);
      if (Native* native = Find(w)) HandleWindowEvent(w, *native, event.window);
      break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: HandleMouse(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: HandleKey(event); break;
    case SDL_DROPBEGIN:
      if (Native* native = Find(FromSdl(event.drop.windowID))) native->drops.clear();
      break;
    case SDL_DROPFILE:
      if (Native* native = Find(FromSdl(event.drop.windowID)); native && event.drop.file) {
        native->drops.push_back(event.drop.file);
      }
      SDL_free(event.drop.file);
      break;
    case SDL_DROPCOMPLETE: {
      WindowHandle w = FromSdl(event.drop.windowID);
      Native* native = Find(w);
      if (!native || native->drops.empty()) break;
      int gx = 0, gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      const Point at = ToClient(*native, gx - native->client.left, gy - native->client.top);
      DisplayDropFiles(w, native->drops, at.x, at.y);
      native->drops.clear();
      break;
    }
    default: break;
  }
}

}  // namespace nvx::platform
