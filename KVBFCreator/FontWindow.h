#pragma once
// The font creator's main window: the letter sheet in a pane, "Load Bitmap",
// "Create Font" and "Quit", kept at their distances from the edges.
#include <string>

#include "formats/kvbf/FontParams.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "shared/program/ProgramWindow.h"

namespace nvx::kvbf {

class FontWindow {
 public:
  FontWindow(program::ProgramModule& module, void (*print)(const char*));
  bool Start();  // false after the frame's message when the window cannot be made
  void Run();
  void Stop();

  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);

 private:
  platform::WindowHandle Item(int id) const;
  platform::LResult Handle(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                           platform::LParam lparam);
  void CreateControls();
  void Layout(int width, int height);
  void PaintSheet(platform::WindowHandle pane);
  void LoadBitmap();
  void CreateFont();
  bool ChooseOutput(std::string& path);
  void ShowError(const std::string& text) const;

  program::ProgramModule& module_;
  void (*print_)(const char*);
  program::ProgramWindow frame_;
  platform::Font font_;
  platform::WindowHandle pane_ = platform::kNoWindow;
  platform::Bitmap sheet_;
  bool loaded_ = false;
  FontParams params_;
};

}  // namespace nvx::kvbf
