/*
 * Shows a small centred pop-up during long work and dispatches the thread's waiting messages so
 * that the windows keep painting. The constructor dispatches once at once; after that the working
 * code has to call KeepAlive regularly, which limits itself by time. Close may come early, and the
 * destructor then finds nothing left to do.
 */
#include "ArcBrowser/WaitWindow.h"

#include "ArcBrowser/BrowserControls.h"
#include "platform/canvas/Font.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::arcbrowser {

using namespace nvx::platform;

namespace {
constexpr int kWidth = 200;
constexpr int kHeight = 40;
// At most about 25 rounds of dispatching a second, however often KeepAlive is called.
constexpr auto kPumpEvery = std::chrono::milliseconds(40);
}  // namespace

void DispatchWaitingMessages() {
  Message message;
  while (PeekMessage(message)) {
    if (message.code == msg::kQuit) continue;  // The quit flag decides, not the queue.
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

WaitWindow::WaitWindow(WindowHandle owner, void* instance) {
  Rect desktop = GetDesktopRect();
  // On a desktop 1024 wide the left edge is 512 - 100 = 412.
  window_ = CreateWindow(kClassName, "", style::kPopup | style::kBorder | style::kVisible, 0,
                         desktop.Width() / 2 - kWidth / 2, desktop.Height() / 2 - kHeight / 2, kWidth, kHeight, owner,
                         0, instance, nullptr);
  WindowHandle text = CreateWindow(kStaticClass, "Please wait...", style::kChild | style::kVisible, 0, 50, 10, 100, 20,
                                   window_, 0, instance, nullptr);
  if (text) SetWindowFont(text, GetWindowFont(owner), false);
  DispatchWaitingMessages();
  lastPump_ = std::chrono::steady_clock::now();
}

WaitWindow::~WaitWindow() { Close(); }

void WaitWindow::Close() {
  if (window_ != kNoWindow) DestroyWindow(window_);
  // Forgetting the handle makes a second Close harmless.
  window_ = kNoWindow;
}

void WaitWindow::KeepAlive() {
  auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpEvery) return;
  DispatchWaitingMessages();
  lastPump_ = now;
}

}  // namespace nvx::arcbrowser
