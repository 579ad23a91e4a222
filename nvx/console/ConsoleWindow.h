#pragma once
// The console's window "NVX-Console": the output pane with the last lines
// and the command entry below it; its place is kept in "NVX.ini".
#include <atomic>

#include "nvx/console/ConsoleView.h"
#include "platform/canvas/Font.h"
#include "platform/ui/WindowSystem.h"
#include "shared/IKernel.h"

namespace nvx {

class ConsoleWindow : public ConsoleView {
 public:
  explicit ConsoleWindow(IKernel* kernel) : kernel_(kernel) {}
  bool Create() override;
  void Place(ConfigFile* nvxIni) override;
  void Destroy() override;
  void BringToFront() override;
  void LinesChanged() override;
  uint32_t MainWindowHandle() const override { return main_; }
  platform::WindowHandle Pane() const { return pane_; }
  platform::WindowHandle Entry() const { return entry_; }

 private:
  static platform::LResult MainProc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                    platform::LParam lparam);
  static platform::LResult PaneProc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                    platform::LParam lparam);
  void Layout(int width, int height);
  void StorePosition();
  void EntryChanged();
  void LimitEntry(const std::string& text);
  void Paint();

  static ConsoleWindow* active_;
  IKernel* kernel_;
  platform::Font font_{"Lucida Console", 12};
  platform::WindowHandle main_ = platform::kNoWindow;
  platform::WindowHandle pane_ = platform::kNoWindow;
  platform::WindowHandle entry_ = platform::kNoWindow;
  ConfigFile* nvxIni_ = nullptr;  // position saving is on once set
  bool clearingEntry_ = false;
  bool registered_ = false;
};

}  // namespace nvx
