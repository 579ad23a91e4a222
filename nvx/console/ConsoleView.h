#pragma once
// What the console's logic and the kernel need of the console window, so
// that both run and are tested without one.
#include <cstdint>

class ConfigFile;

namespace nvx {

class ConsoleView {
 public:
  virtual ~ConsoleView() = default;
  virtual bool Create() = 0;
  // Placed from folder Console of "NVX.ini"; from now on moves are stored there.
  virtual void Place(ConfigFile* nvxIni) = 0;
  virtual void Destroy() = 0;
  virtual void BringToFront() = 0;
  // The line buffer changed; repaint the output pane. Never blocks.
  virtual void LinesChanged() = 0;
  // The console main window's handle as written into run.dat and the pipe reply.
  virtual uint32_t MainWindowHandle() const = 0;
};

}  // namespace nvx
