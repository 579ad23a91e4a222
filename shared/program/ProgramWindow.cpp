/*
 * Registers a window class, creates one centred main window from a layout and pumps messages until
 * the module's quit flag is set. Open has to succeed before RunLoop; Close then undoes Open, using
 * the class name and instance that Open kept.
 */
#include "shared/program/ProgramWindow.h"

namespace nvx::program {

using namespace platform;

Rect ProgramWindow::Centred(int width, int height) {
  Rect desktop = GetDesktopRect();
  return Rect::FromSize(desktop.Width() / 2 - width / 2, desktop.Height() / 2 - height / 2, width, height);
}

bool ProgramWindow::Open(ProgramModule& module, const MainWindowLayout& layout) {
  // Only the pointer is kept, so the layout's string must live until Close.
  className_ = layout.className;
  instance_ = module.Self();
  bool registered = RegisterWindowClass({layout.className, layout.proc, instance_, layout.background, 0});
  if (registered) {
    Rect place = Centred(layout.width, layout.height);
    main_ = CreateWindow(layout.className, layout.title, layout.styles, layout.exStyles, place.left, place.top,
                         layout.width, layout.height, kNoWindow, 0, instance_, nullptr);
  }
  if (!registered || main_ == kNoWindow) {
    // Reached only if this call registered the class, so a class that another window holds stays
    // registered.
    if (registered) UnregisterWindowClass(layout.className, instance_);
    main_ = kNoWindow;
    std::string line = std::string(layout.prefix ? layout.prefix : "") +
                       "Can't start because of an error at the window initialization!\n";
    module.Print(line.c_str());
    return false;
  }
  return true;
}

void ProgramWindow::RunLoop(ProgramModule& module, bool ownWindowsOnly) {
  // A request left from an earlier run would end the loop at once.
  module.ClearQuit();
  while (!module.QuitRequested()) {
    Message message;
    int got = GetMessage(message, ownWindowsOnly ? main_ : kNoWindow);
    if (got < 0) break;
    if (got == 0) {
      if (ownWindowsOnly) break;
      continue;  // A quit message only wakes the loop; the flag decides.
    }
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

void ProgramWindow::Close() {
  if (main_ != kNoWindow) DestroyWindow(main_);
  main_ = kNoWindow;
  if (className_) UnregisterWindowClass(className_, instance_);
  // With both fields reset, a second Close does nothing.
  className_ = nullptr;
}

}  // namespace nvx::program
