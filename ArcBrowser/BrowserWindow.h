#pragma once
// The archive browser's main window: its controls, the archiver list, the
// button rule and the handlers of every button. The archive work itself is
// ArchiveSession's.
#include <string>
#include <vector>

#include "ArcBrowser/logic/ArchiveSession.h"
#include "ArcBrowser/logic/DialogFolders.h"
#include "platform/canvas/Font.h"
#include "shared/program/ProgramWindow.h"

namespace nvx::arcbrowser {

class BrowserWindow {
 public:
  explicit BrowserWindow(program::ProgramModule& module);
  // Creates the window and its controls, fills the archiver list; false
  // (after its message) when the browser cannot run.
  bool Start();
  void Run();  // until the quit flag is set; then closes the archive and the window
  void Stop();

  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);

 private:
  platform::WindowHandle Item(int id) const;
  platform::LResult Handle(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                           platform::LParam lparam);
  void CreateControls();
  bool FillArchiverList();
  void ApplyButtonRule();
  void EnableArchiveButtons(bool enable);
  void Command(int id, int notification);
  void ArchiverChanged();
  void SelectArchiverEntry(IArchiver* archiver);
  bool AskFileName(const char* title, bool mustExist, std::string& path);
  void OpenArchive();
  void CreateArchive();
  void TakeIntoUse(const std::string& path);
  void RefillContents();
  void CloseArchive();
  void AddFiles();
  void RemoveFiles();
  void Extract();
  void Defragment();
  std::vector<std::string> SelectedNames() const;
  void ShowError(const char* text) const;

  program::ProgramModule& module_;
  program::ProgramWindow frame_;
  ArchiveSession session_;
  platform::Font font_;
  bool busy_ = false;
  DialogFolders folders_;  // a long operation runs and dispatches messages meanwhile
};

}  // namespace nvx::arcbrowser
