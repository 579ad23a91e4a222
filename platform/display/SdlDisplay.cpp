#include "platform/display/SdlDisplay.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/display/FrameStore.h"
#include "platform/display/SdlVideoStart.h"
#include "platform/display/SdlWindowMap.h"
#include "platform/display/SdlX11Hints.h"

// The entry point the platform looks up when it loads this library.
extern "C" nvx::platform::DisplayBackend* nvx_create_sdl_display(char* why, size_t size) {
  std::string reason = "no thread could be started";
  nvx::platform::DisplayBackend* display = nullptr;
  try {
    display = nvx::platform::SdlDisplay::Create(reason).release();
  } catch (...) {
  }
  if (!display && why && size) std::snprintf(why, size, "%s", reason.c_str());
  return display;
}

namespace nvx::platform {
namespace {

constexpr int kLostWakeupCheckMs = 100;

}  // namespace

std::unique_ptr<DisplayBackend> SdlDisplay::Create(std::string& why) {
  std::unique_ptr<SdlDisplay> display(new SdlDisplay);
  if (display->StartThread()) return display;
  why = display->failure_;
  return nullptr;
}

SdlDisplay::~SdlDisplay() { Stop(); }

void SdlDisplay::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (finished_ || !thread_.joinable()) return;
    stopping_ = true;
    PushWake();
  }
  if (thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SdlDisplay::PushWake() {
  SDL_Event wake{};
  wake.type = wakeEvent_;
  SDL_PushEvent(&wake);
}

bool SdlDisplay::StartThread() {
  thread_ = std::thread([this] { ThreadMain(); });
  std::unique_lock<std::mutex> guard(lock_);
  started_.wait(guard, [this] { return ready_ || failed_; });
  if (!failed_) return true;
  guard.unlock();
  thread_.join();
  return false;
}

void SdlDisplay::ThreadMain() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Otherwise SDL drops a button press it handles within moments of a focus
  // change: the click that activates a window, and any click that reaches a
  // display thread lagging behind a focus change.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The X server holds the pointer for a window from press to release by
  // itself. SDL's own grab on a press ends only when SDL reads the release,
  // which can be after a list dropped down by that press is shown: the next
  // click, meant for the list, then goes to the window under it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // Frames are ours, copied to a plain window surface: no GL driver is
  // loaded for it (and unloaded again when SDL quits).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  CatchXErrors();
  std::string why;
  bool ok = StartSdlVideo(why);
  if (ok) {
    wakeEvent_ = SDL_RegisterEvents(1);
    ok = wakeEvent_ != Uint32(-1);
    if (!ok) why = SDL_GetError();
  }
  if (ok) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      desktop_ = Rect::FromSize(usable.x, usable.y, usable.w, usable.h);
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    WatchWindowsDestroyedFromOutside();
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    (ok ? ready_ : failed_) = true;
    failure_ = why;
  }
  started_.notify_all();
  if (!ok) {
    SDL_Quit();
    return;
  }
  {
    SdlWindowMap windows(lock_, shownSizes_);
    SDL_Event event;
    for (;;) {
      // Bounded: a wake-up lost on its way still has its commands run.
      if (!SDL_WaitEventTimeout(&event, kLostWakeupCheckMs)) RunCommands(windows);
      else if (event.type == wakeEvent_) RunCommands(windows);
      else windows.Handle(event);
      std::lock_guard<std::mutex> guard(lock_);
      if (stopping_) {
        finished_ = true;
        commands_.clear();  // a caller waiting in Ask hears of it
        break;
      }
    }
  }  // the native windows close here, before SDL goes
  SDL_Quit();
}

void SdlDisplay::Post(Command command) {
  std::lock_guard<std::mutex> guard(lock_);
  if (finished_) return;
  commands_.push_back(std::move(command));
  PushWake();
}

void SdlDisplay::RunCommands(SdlWindowMap& windows) {
  std::deque<Command> batch;
  {
    std::lock_guard<std::mutex> guard(lock_);
    batch.swap(commands_);
  }
  for (Command& command : batch) command(windows);
}

void SdlDisplay::WindowCreated(const TopLevelInfo& info) {
  Post([info](SdlWindowMap& w) { w.Create(info); });
}

void SdlDisplay::WindowDestroyed(WindowHandle window) {
  FrameStore::Instance().Forget(window);
  {
    std::lock_guard<std::mutex> guard(lock_);
    pendingDraws_.erase(window);
  }
  Post([window](SdlWindowMap& w) { w.Destroy(window); });
}

void SdlDisplay::WindowShown(WindowHandle window, bool visible, bool activate) {
  Post([=](SdlWindowMap& w) { w.Show(window, visible, activate); });
}

void SdlDisplay::WindowEnabled(WindowHandle window, bool enabled) {
  Post([=](SdlWindowMap& w) { w.SetEnabled(window, enabled); });
}

void SdlDisplay::WindowMoved(WindowHandle window, const Rect& windowRect, const Rect& clientRect) {
  Post([=](SdlWindowMap& w) { w.Move(window, windowRect, clientRect); });
}

void SdlDisplay::WindowTitleChanged(WindowHandle window, const std::string& title) {
  Post([window, title](SdlWindowMap& w) { w.SetTitle(window, title); });
}

// A frame shown unchanged is counted by the store and sends nothing; the
// areas of frames presented before the display thread got round to them
// go to the X server together.
void SdlDisplay::Present(WindowHandle window, const Bitmap& surface, const Rect& dirty) {
  FrameStore::Instance().Store(window, surface, dirty);
  if (dirty.IsEmpty()) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    Rect& pending = pendingDraws_[window];
    const bool queued = !pending.IsEmpty();
    pending = pending.Union(dirty);
    if (queued) return;
  }
  Post([this, window](SdlWindowMap& w) {
    Rect area;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = pendingDraws_.find(window);
      if (it == pendingDraws_.end()) return;
      area = it->second;
      pendingDraws_.erase(it);
    }
    w.Draw(window, &area);
  });
}

void SdlDisplay::WindowScaling(WindowHandle window, ScaleMode mode, int shownWidth, int shownHeight) {
  Post([=](SdlWindowMap& w) { w.SetScaling(window, mode, shownWidth, shownHeight); });
}

void SdlDisplay::WindowFullScreen(WindowHandle window, bool fullScreen) {
  Post([=](SdlWindowMap& w) { w.SetFullScreen(window, fullScreen); });
}

bool SdlDisplay::ShownSize(WindowHandle window, Size& size) {
  std::lock_guard<std::mutex> guard(shownSizes_.lock);
  auto it = shownSizes_.sizes.find(window);
  if (it == shownSizes_.sizes.end()) return false;
  size = it->second;
  return true;
}

void SdlDisplay::RaiseWindow(WindowHandle window) {
  Post([window](SdlWindowMap& w) { w.Raise(window); });
}

// SDL answers other programs' requests for the text it owns while the
// thread waits for events, so they can read it whenever it idles.
bool SdlDisplay::SetClipboardText(const std::string& text) {
  return Ask<bool>([text] { return SDL_SetClipboardText(text.c_str()) == 0; }).value_or(false);
}

bool SdlDisplay::GetClipboardText(std::string& text) {
  std::optional<std::string> got = Ask<std::string>([] {
    char* held = SDL_GetClipboardText();
    std::string copy = held ? held : "";
    SDL_free(held);
    return copy;
  });
  if (!got) return false;
  text = std::move(*got);
  return true;
}

}  // namespace nvx::platform
