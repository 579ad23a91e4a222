#pragma once
// The console's window "NVX-Console": the output pane with the last lines
// and the command entry below it; its place is kept in "NVX.ini". The pane
// scrolls back through the console's last 1,000 lines with the scroll bar
// beside it, the mouse wheel and PgUp/PgDn; scrolled back, it stays on the
// lines shown while new ones arrive, and at the bottom it follows them.
#include <atomic>

#include "nvx/console/Console.h"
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
  platform::WindowHandle ScrollBar() const { return scrollBar_; }
  // The absolute number of the line below the last one shown (the console's
  // line count when it follows the output).
  uint64_t ViewEnd();
  // Scrolls by lines (negative: back to older lines).
  void ScrollBy(int lines);

 private:
  static platform::LResult MainProc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                    platform::LParam lparam);
  static platform::LResult PaneProc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                    platform::LParam lparam);
  void Layout(int width, int height);
  void StorePosition();
  void EntryChanged();
  void TakeEntry(const std::string& text);
  void LimitEntry(const std::string& text);
  void Paint();
  int VisibleLines();
  uint64_t ClampedEnd(const Console::History& history, int visible) const;
  void ScrollTo(uint64_t end, const Console::History& history, int visible);
  void UpdateScrollBar(const Console::History& history, int visible, uint64_t end);
  void OnVScroll(int request, int thumb);
  static bool PreDispatch(const void* message);

  static ConsoleWindow* active_;
  IKernel* kernel_;
  platform::Font font_{"Lucida Console", 12};
  platform::WindowHandle main_ = platform::kNoWindow;
  platform::WindowHandle pane_ = platform::kNoWindow;
  platform::WindowHandle entry_ = platform::kNoWindow;
  platform::WindowHandle scrollBar_ = platform::kNoWindow;
  uint64_t anchor_ = 0;           // ViewEnd while scrolled back; 0: follows the output
  ConfigFile* nvxIni_ = nullptr;  // position saving is on once set
  bool clearingEntry_ = false;
  bool registered_ = false;
};

}  // namespace nvx
