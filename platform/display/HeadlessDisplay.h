#pragma once
// The back-end that shows nothing. Frames are kept in the FrameStore so
// windows can still be inspected and written as pictures.
#include "platform/display/DisplayBackend.h"

namespace nvx::platform {

class HeadlessDisplay final : public DisplayBackend {
 public:
  static constexpr int kDesktopWidth = 1024;
  static constexpr int kDesktopHeight = 768;

  const char* Name() const override { return "headless"; }
  Rect DesktopRect() override { return Rect{0, 0, kDesktopWidth, kDesktopHeight}; }
  bool ShowsWindows() const override { return false; }
  void WindowCreated(const TopLevelInfo&) override {}
  void WindowDestroyed(WindowHandle window) override;
  void WindowShown(WindowHandle, bool, bool) override {}
  void WindowMoved(WindowHandle, const Rect&, const Rect&) override {}
  void WindowTitleChanged(WindowHandle, const std::string&) override {}
  void Present(WindowHandle window, const Bitmap& surface, const Rect& dirty) override;
  void RaiseWindow(WindowHandle) override {}
};

}  // namespace nvx::platform
