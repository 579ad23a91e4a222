#pragma once
// The converter's main window: the drop field, its text and "Quit", kept at
// their distances from the edges when the window is resized.
#include "platform/canvas/Font.h"
#include "shared/program/ProgramWindow.h"

namespace nvx::kvpic {

class ConverterWindow {
 public:
  explicit ConverterWindow(program::ProgramModule& module);
  bool Start();  // false after the frame's message when the window cannot be made
  void Run();
  void Stop();

  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);

 private:
  platform::LResult Handle(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                           platform::LParam lparam);
  void CreateControls();
  void Layout(int width, int height);
  void Dropped(const platform::DroppedFiles& files);

  program::ProgramModule& module_;
  program::ProgramWindow frame_;
  platform::Font font_;
  platform::WindowHandle dropField_ = platform::kNoWindow;
};

}  // namespace nvx::kvpic
