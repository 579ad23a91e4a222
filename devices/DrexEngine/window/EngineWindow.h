#pragma once
// The top-level window "Drex-Engine" that shows the engine's frames. It
// lives on a thread of its own, so it is painted and answers the user
// whoever drives the engine and however often.
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "devices/DrexEngine/window/Presentation.h"
#include "platform/canvas/Rect.h"
#include "platform/display/WindowScaling.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::drex {

constexpr const char* kEngineTitle = "Drex-Engine";

// How the window shows the screen, and the size it was left at.
struct WindowLook {
  platform::ScaleMode scaling = platform::ScaleMode::Resize;
  platform::Size shown;  // the client size it had; 0: the largest whole multiple that fits
  bool fullScreen = false;
};

class EngineWindow {
 public:
  explicit EngineWindow(Presentation& presentation) : presentation_(presentation) {}
  ~EngineWindow() { Close(); }
  EngineWindow(const EngineWindow&) = delete;
  EngineWindow& operator=(const EngineWindow&) = delete;

  // A client area of width x height (the screen); false (with *error) when
  // the window could not be made. It opens at last (its top-left corner)
  // when given and clear of the console, else beside the console
  // (WindowPlacement). A display that scales windows shows it as the look
  // says; Resize shows the screen 1:1, and the screen follows a size the
  // user gives the window.
  bool Open(void* instance, int width, int height, const WindowLook& look, std::string* error,
            const platform::Point* last = nullptr);
  void Close();
  platform::WindowHandle Handle() const { return window_.load(); }
  // Where the window was opened, and where it lies now (top-left corners).
  platform::Point Placed() const {
    uint64_t both = placed_.load();
    return {int32_t(uint32_t(both >> 32)), int32_t(uint32_t(both))};
  }
  bool Where(platform::Point* now) const;
  // Asks the window thread to show the presentation again, all of it or
  // only the area given (screen pixels).
  void Refresh(const PixelRect* area = nullptr);
  // A frame has ended: the window thread shows what was refreshed until
  // now and counts the frame as shown, also when nothing in it changed.
  void ShowFrame();
  // The client size the user gave the window since the last call.
  bool TakeUserSize(int& width, int& height);
  // Full screen on or off (any thread); Alt+Enter in the window toggles it.
  void SetFullScreen(bool fullScreen);
  bool FullScreen() const { return fullScreen_.load(); }
  // The top-left corner out of full screen.
  bool WindowedPlace(platform::Point* place) const;
  // The client size the window is shown at out of full screen.
  platform::Size ShownSize() const;
  platform::Size OpenedSize() const { return opened_; }
  // Called on the window's thread when F12 or Print is pressed in it.
  void OnScreenshotKey(std::function<void()> take) { screenshot_ = std::move(take); }
  // Called on the window's thread when the user closes the window (its
  // close box, or the window system taking it away); the window stays.
  void OnCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }
  // After a close request the window is shown again (any thread): a window
  // that another client destroyed comes back on the screen, with the same
  // handle, so the input that listens on it keeps working.
  void ShowAgainIfClosed();

 private:
  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);
  void Run(void* instance, int width, int height, const WindowLook& look, const platform::Point* last,
           std::promise<void>& opened);
  void Paint(platform::WindowHandle window);
  platform::Point Placement(int width, int height) const;
  void SettlePlace(platform::WindowHandle window);
  void Resized(int width, int height);
  platform::Size ShownSizeFor(int width, int height, const WindowLook& look) const;
  bool KeyDown(uint32_t code, platform::WParam key, bool down);

  Presentation& presentation_;
  std::thread thread_;
  std::atomic<platform::WindowHandle> window_{platform::kNoWindow};
  std::atomic<uint32_t> userSize_{0};  // width << 16 | height, 0: none pending
  // Refreshes asked for, and how many of them the window thread had
  // presented when it last showed a frame: while they are equal a frame
  // without changes is counted at once, without waking the window thread.
  std::atomic<uint64_t> refreshes_{0};
  std::atomic<uint64_t> presented_{0};
  int shownWidth_ = 0;   // window thread only
  int shownHeight_ = 0;  // window thread only
  void* instance_ = nullptr;
  // Where the window was placed, x << 32 | y; written on the window thread.
  std::atomic<uint64_t> placed_{0};
  void SetPlaced(platform::Point p) { placed_ = uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y); }
  bool hasLast_ = false;
  platform::Point last_;
  bool settled_ = false;                // window thread only
  int settleTicks_ = 0;                 // window thread only
  std::function<void()> closeRequest_;  // set before Open
  std::atomic<bool> closeAsked_{false};
  platform::ScaleMode scaling_ = platform::ScaleMode::Resize;  // set before the thread starts
  bool followsSize_ = true;                                    // the screen follows the window (Resize)
  platform::Size opened_;                                      // the shown client size it opened at
  platform::Size frameExtra_;                                  // the frame around the client area
  std::atomic<bool> fullScreen_{false};
  std::atomic<uint64_t> windowedPlace_{0};  // x << 32 | y before full screen
  std::function<void()> screenshot_;        // set before Open
  uint32_t keysDown_ = 0;                   // window thread only: the toggling keys held
};

}  // namespace nvx::drex
