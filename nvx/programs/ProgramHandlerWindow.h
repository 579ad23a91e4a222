/*
 * Declares the window in which a user starts programs by button. The map buttons_ ties the handle
 * of a button to the entry id given to AddButton, and the calls inherited from ProgramHandlerView
 * create, fill, lay out and take down the window. Messages enter through the static Proc, with
 * separate handlers and layout methods for the main window, the container and the pane.
 */
#pragma once
// The program handler's window "NVX Program Handler": a scrollable column of
// buttons, one per program entry, above "&Shutdown"; its place is kept in
// folder ProgHandler of "Programs.ini".
#include <map>

#include "nvx/console/ConsoleView.h"
#include "nvx/programs/ProgramHandlerView.h"
#include "platform/canvas/Font.h"
#include "platform/ui/WindowSystem.h"
#include "shared/IKernel.h"

namespace nvx {

class ProgramHandlerWindow : public ProgramHandlerView {
 public:
  ProgramHandlerWindow(IKernel* kernel, const ConsoleView* owner) : kernel_(kernel), owner_(owner) {}
  bool Create(ConfigFile* programsIni) override;
  // The returned pointer is the button's identity, to be handed back to RemoveButton.
  void* AddButton(const char* caption, int entryId) override;
  void RemoveButton(void* button) override;
  void Layout() override;
  void Destroy() override;
  // Keeps the bare pointer, so the file object must outlive its use here or be replaced by another
  // call.
  void SetConfig(ConfigFile* programsIni) override { config_ = programsIni; }
  platform::WindowHandle Main() const { return main_; }
  int ScrollPosition() const { return position_; }

 private:
  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);
  platform::LResult MainMessage(uint32_t code, platform::WParam wparam, platform::LParam lparam);
  platform::LResult ContainerMessage(uint32_t code, platform::WParam wparam, platform::LParam lparam);
  platform::LResult PaneMessage(uint32_t code, platform::WParam wparam, platform::LParam lparam);
  void LayoutMain(int width, int height);
  void LayoutContainer(int width, int height);
  void ScrollTo(int position);
  void StorePosition();

  // Proc is static and has no this pointer; one static pointer can name one window object at a
  // time.
  static ProgramHandlerWindow* active_;
  IKernel* kernel_;
  const ConsoleView* owner_;  // the console, whose window owns this one
  ConfigFile* config_ = nullptr;
  platform::Font font_{"Arial", 15};
  platform::WindowHandle main_ = platform::kNoWindow;
  platform::WindowHandle shutdown_ = platform::kNoWindow;
  platform::WindowHandle container_ = platform::kNoWindow;
  platform::WindowHandle pane_ = platform::kNoWindow;
  platform::WindowHandle scrollBar_ = platform::kNoWindow;
  std::map<platform::WindowHandle, int> buttons_;  // button -> entry id
  int stackHeight_ = 0;
  int position_ = 0;
  bool registered_ = false;
};

}  // namespace nvx
