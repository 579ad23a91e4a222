#pragma once
// The folder browser: a modal window listing folders, starting in
// startFolder (empty: the current folder). Returns true with the chosen
// folder's full path and its display name (its last path component; "/"
// for the root), false when cancelled. Headless without a script it
// cancels at once, after writing its title to stderr.
#include <string>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct FolderDialogResult {
  std::string path;
  std::string displayName;
};

bool ShowFolderDialog(WindowHandle owner, const std::string& title, const std::string& startFolder,
                      FolderDialogResult& result);

}  // namespace nvx::platform
