#pragma once
// Top-level windows as native windows through SDL2. One display thread owns
// every SDL call: the window system's requests are queued as commands and
// the thread is woken with an SDL user event; SDL's input events are turned
// into Display* calls, which post to the owning threads' queues.
//
// Built into libnvxsdl.so, which the platform loads only when this display is
// chosen (see DisplayLibrary.h).
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/display/DisplayBackend.h"
#include "platform/display/SdlWindowMap.h"

namespace nvx::platform {

class SdlDisplay final : public DisplayBackend {
 public:
  // Null, with the reason in `why`, when SDL's video could not start.
  static std::unique_ptr<DisplayBackend> Create(std::string& why);
  ~SdlDisplay() override;

  const char* Name() const override { return "sdl"; }
  Rect DesktopRect() override { return desktop_; }
  void WindowCreated(const TopLevelInfo& info) override;
  void WindowDestroyed(WindowHandle window) override;
  void WindowShown(WindowHandle window, bool visible, bool activate) override;
  void WindowEnabled(WindowHandle window, bool enabled) override;
  void WindowMoved(WindowHandle window, const Rect& windowRect, const Rect& clientRect) override;
  void WindowTitleChanged(WindowHandle window, const std::string& title) override;
  void Present(WindowHandle window, const Bitmap& surface, const Rect& dirty) override;
  void RaiseWindow(WindowHandle window) override;
  bool ScalesWindows() const override { return true; }
  void WindowScaling(WindowHandle window, ScaleMode mode, int shownWidth, int shownHeight) override;
  void WindowFullScreen(WindowHandle window, bool fullScreen) override;
  bool ShownSize(WindowHandle window, Size& size) override;
  bool SetClipboardText(const std::string& text) override;
  bool GetClipboardText(std::string& text) override;
  void Stop() override;

 private:
  using Command = std::function<void(SdlWindowMap&)>;

  SdlDisplay() = default;
  bool StartThread();
  void ThreadMain();
  void Post(Command command);
  void RunCommands(SdlWindowMap& windows);
  void PushWake();  // with lock_ held
  // Runs the call on the display thread and waits for its answer; none when
  // the thread stopped first.
  template <typename Answer, typename Call>
  std::optional<Answer> Ask(Call call) {
    auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answer = promise->get_future();
    Post([promise, call](SdlWindowMap&) { promise->set_value(call()); });
    try {
      return answer.get();
    } catch (const std::future_error&) {
      return std::nullopt;  // dropped unrun: the display has stopped
    }
  }

  std::thread thread_;
  Rect desktop_{0, 0, 1024, 768};
  uint32_t wakeEvent_ = 0;
  // The lock protects the command queue, the start-up handshake and the
  // stop; the wake event is pushed under it, so none reaches a stopped SDL
  // nor a window SDL is destroying (SdlWindowMap holds it for that).
  std::mutex lock_;
  std::condition_variable started_;
  bool ready_ = false;
  bool failed_ = false;
  bool stopping_ = false;  // asked to stop
  bool finished_ = false;  // the thread takes no more commands
  std::string failure_;    // why the start failed
  std::deque<Command> commands_;
  // Areas presented but not yet drawn, one Draw command queued for each.
  std::map<WindowHandle, Rect> pendingDraws_;
  ShownSizes shownSizes_;
};

}  // namespace nvx::platform

// The factory DisplayLibrary binds by name: a new SdlDisplay, or null with
// the reason written to `why`.
extern "C" nvx::platform::DisplayBackend* nvx_create_sdl_display(char* why, size_t size);
