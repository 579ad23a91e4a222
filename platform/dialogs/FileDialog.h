#pragma once
// Open-file and save-file dialogs: modal windows listing a folder, with a
// file name field, a file-type list and OK/Cancel.
//
// Filters are pairs "description|patterns" joined by "|", for example
// "Bitmap Files (*.bmp)|*.bmp|All Files|*.*"; several patterns are joined
// by ";". A '\0' may stand for '|' (a list with embedded zero bytes).
//
// Without a person to answer (headless display and no automation script
// running) the dialog cancels at once, after writing its title to stderr.
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct FileDialogOptions {
  WindowHandle owner = kNoWindow;
  std::string title;
  std::string filters;           // empty: all files
  int filterIndex = 0;           // 0-based filter shown first
  std::string defaultExtension;  // without dot; added when the name has none
  std::string startFolder;       // empty: the current folder
  std::string fileName;          // initial text of the name field
  bool pathMustExist = false;    // the chosen file's folder must exist
  bool fileMustExist = false;    // the chosen file must exist
  bool refuseReadOnly = false;   // a file that cannot be written is refused
  bool overwritePrompt = false;  // save: asks before choosing an existing file
  bool allowMultiple = false;    // open: several files of one folder
  bool changeDirectory = false;  // the chosen folder becomes the process's current folder
};

struct FileDialogResult {
  std::string path;                // the first (or only) chosen file, full path
  std::string folder;              // its folder
  std::vector<std::string> names;  // chosen file names within folder
  int filterIndex = 0;             // the filter selected at the end
};

// True with the choice, false when cancelled.
bool ShowOpenFileDialog(const FileDialogOptions& options, FileDialogResult& result);
bool ShowSaveFileDialog(const FileDialogOptions& options, FileDialogResult& result);

}  // namespace nvx::platform
