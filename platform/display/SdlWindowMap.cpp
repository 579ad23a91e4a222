#include "platform/display/SdlWindowMap.h"

#include "platform/canvas/Font.h"
#include "platform/display/FrameStore.h"
#include "platform/display/SdlKeys.h"
#include "platform/input/RawInput.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {
namespace {

Uint32 FlagsFor(uint32_t styles) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (styles & style::kSizingFrame) flags |= SDL_WINDOW_RESIZABLE;
  if ((styles & style::kCaption) != style::kCaption) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
  return flags;
}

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

SdlWindowMap::~SdlWindowMap() {
  for (auto& [handle, native] : windows_) SDL_DestroyWindow(native.sdl);
}

SdlWindowMap::Native* SdlWindowMap::Find(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

WindowHandle SdlWindowMap::FromSdl(Uint32 windowId) const {
  auto it = bySdlId_.find(windowId);
  return it == bySdlId_.end() ? kNoWindow : it->second;
}

void SdlWindowMap::Create(const TopLevelInfo& info) {
  const Rect& c = info.clientRect;
  SDL_Window* sdl = SDL_CreateWindow(info.title.c_str(), c.left, c.top, std::max(c.Width(), 1),
                                     std::max(c.Height(), 1), FlagsFor(info.styles));
  if (!sdl) {
    SDL_Log("display: cannot create a window: %s", SDL_GetError());
    return;
  }
  Native native;
  native.sdl = sdl;
  native.client = c;
  native.insets = InsetsOf(info.windowRect, c);
  windows_[info.window] = native;
  bySdlId_[SDL_GetWindowID(sdl)] = info.window;
  // A dialog stays above the window it belongs to.
  Native* owner = Find(info.owner);
  if (owner && (info.exStyles & exstyle::kDialogModalFrame)) SDL_SetWindowModalFor(sdl, owner->sdl);
  if (info.visible) Show(info.window, true);
}

void SdlWindowMap::Destroy(WindowHandle window) {
  Native* native = Find(window);
  if (!native) return;
  bySdlId_.erase(SDL_GetWindowID(native->sdl));
  SDL_DestroyWindow(native->sdl);
  windows_.erase(window);
}

void SdlWindowMap::Show(WindowHandle window, bool visible) {
  Native* native = Find(window);
  if (!native) return;
  if (visible) {
    SDL_ShowWindow(native->sdl);
    Draw(window);
  } else {
    SDL_HideWindow(native->sdl);
  }
}

void SdlWindowMap::Move(WindowHandle window, const Rect& windowRect, const Rect& clientRect) {
  Native* native = Find(window);
  if (!native) return;
  native->client = clientRect;
  native->insets = InsetsOf(windowRect, clientRect);
  SDL_SetWindowPosition(native->sdl, clientRect.left, clientRect.top);
  SDL_SetWindowSize(native->sdl, std::max(clientRect.Width(), 1), std::max(clientRect.Height(), 1));
}

void SdlWindowMap::SetTitle(WindowHandle window, const std::string& title) {
  if (Native* native = Find(window)) SDL_SetWindowTitle(native->sdl, title.c_str());
}

void SdlWindowMap::Draw(WindowHandle window) {
  Native* native = Find(window);
  if (!native) return;
  Bitmap frame;
  if (!FrameStore::Instance().Copy(window, frame) || frame.width <= 0 || frame.height <= 0) return;
  SDL_Surface* target = SDL_GetWindowSurface(native->sdl);
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                           frame.width * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(native->sdl);
}

void SdlWindowMap::Raise(WindowHandle window) {
  if (Native* native = Find(window)) SDL_RaiseWindow(native->sdl);
}

void SdlWindowMap::ReportMoveSize(WindowHandle window, Native& native, const Rect& client) {
  // Moves the program asked for come back as events too; only a change is news.
  if (client == native.client) return;
  native.client = client;
  const Rect& in = native.insets;
  DisplayUserMoveSize(window, Rect{client.left - in.left, client.top - in.top, client.right + in.right,
                                   client.bottom + in.bottom});
}

void SdlWindowMap::HandleWindowEvent(WindowHandle window, Native& native, const SDL_WindowEvent& e) {
  Rect c = native.client;
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      ReportMoveSize(window, native, Rect::FromSize(e.data1, e.data2, c.Width(), c.Height()));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ReportMoveSize(window, native, Rect::FromSize(c.left, c.top, e.data1, e.data2));
      Draw(window);
      break;
    case SDL_WINDOWEVENT_EXPOSED: Draw(window); break;
    case SDL_WINDOWEVENT_CLOSE: DisplayCloseRequest(window); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: DisplayActivate(window, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: DisplayActivate(window, false); break;
    default: break;
  }
}

void SdlWindowMap::HandleMouse(const SDL_Event& event) {
  int modifiers = ModifiersFromSdl(Uint16(SDL_GetModState()));
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      WindowHandle w = FromSdl(event.motion.windowID);
      if (w) DisplayMouse(w, MouseAction::Move, MouseButton::None, event.motion.x, event.motion.y, modifiers);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      WindowHandle w = FromSdl(b.windowID);
      if (!w || ButtonOf(b.button) == MouseButton::None) break;
      MouseAction action = event.type == SDL_MOUSEBUTTONUP ? MouseAction::Up
                           : b.clicks == 2                ? MouseAction::DoubleClick
                                                          : MouseAction::Down;
      DisplayMouse(w, action, ButtonOf(b.button), b.x, b.y, modifiers);
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowHandle w = FromSdl(event.wheel.windowID);
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (w) DisplayMouse(w, MouseAction::Wheel, MouseButton::None, x, y, modifiers, notches * 120);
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

void SdlWindowMap::Handle(const SDL_Event& event) {
  switch (event.type) {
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
      DisplayDropFiles(w, native->drops, gx - native->client.left, gy - native->client.top);
      native->drops.clear();
      break;
    }
    default: break;
  }
}

}  // namespace nvx::platform
