#pragma once
// The window part of the program frame: the tool's class, its main window
// centred on the desktop, and the message loop that runs inside Run until
// the quit flag is set.
#include <cstdint>
#include <string>

#include "platform/ui/WindowSystem.h"
#include "shared/program/ProgramModule.h"

namespace nvx::program {

struct MainWindowLayout {
  const char* className;  // "KVP_CLASS", ...
  const char* title;
  int width;
  int height;
  uint32_t styles;
  uint32_t exStyles;
  uint32_t background;  // 0x00RRGGBB
  platform::WindowProc proc;
  const char* prefix;  // "KVPIC Creator: ", printed before the failure line
};

class ProgramWindow {
 public:
  // Registers the class and creates the main window; on failure prints the
  // prefix and "Can't start because of an error at the window initialization!".
  bool Open(ProgramModule& module, const MainWindowLayout& layout);
  // Until the quit flag is set. ownWindowsOnly: only messages of the main
  // window and its children, and a quit message also ends the loop.
  void RunLoop(ProgramModule& module, bool ownWindowsOnly = false);
  // Destroys the main window and unregisters the class.
  void Close();
  platform::WindowHandle Main() const { return main_; }

  static platform::Rect Centred(int width, int height);

 private:
  const char* className_ = nullptr;
  void* instance_ = nullptr;
  platform::WindowHandle main_ = platform::kNoWindow;
};

}  // namespace nvx::program
