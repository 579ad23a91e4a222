#pragma once
// The gallery's one window: every standard control, and buttons that open
// each dialog. What happens is written to standard output, one line each.
#include <map>
#include <string>

#include "platform/ui/WindowSystem.h"

namespace nvx::gallery {

class GalleryWindow {
 public:
  static constexpr const char* kTitle = "NVX Gallery";

  // Registers the class and the dialog template, creates and shows the window.
  bool Create();
  // Runs the message loop until the window is closed; returns the exit code.
  int Run();

 private:
  static platform::LResult Proc(platform::WindowHandle w, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);
  platform::LResult Handle(uint32_t code, platform::WParam wparam, platform::LParam lparam);
  void CreateControls();
  void FillLists();
  void Command(int id, int notification);
  void Scroll(int request, int position);
  void SelectionChanged(int id);
  void ShowMessage();
  void AskQuestion();
  void OpenFile();
  void SaveFile();
  void ChooseFolder();
  void OpenDialog();
  platform::WindowHandle Item(int id) const;

  platform::WindowHandle window_ = platform::kNoWindow;
  // The texts of the watched edits as last reported, known once the window
  // is set up: setting up (the up-down writing its position into its
  // buddy) notifies a change as well, which no person made.
  std::map<int, std::string> editTexts_;
};

// One line on standard output, flushed at once so a watcher sees it.
void Say(const std::string& line);

}  // namespace nvx::gallery
