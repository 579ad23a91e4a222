#pragma once
// Where extracted contents go: the folder chosen for them and the file name
// a content gets inside it. Content names come from the archive, so they are
// not trusted to stay inside the folder.
#include <string>

namespace nvx::arcbrowser {

// The last component of a content name ("/" and "\" both separate); empty
// when that component is empty, "." or "..", so the content is refused.
std::string OutputName(const std::string& contentName);

// The folder to extract to, from the folder dialog's choice: its path when
// that is a folder; "desktop" (any case) as display name of a path that is
// none stands for the user's desktop folder. Empty: no folder to extract to.
std::string ExtractFolder(const std::string& path, const std::string& displayName);

// $XDG_DESKTOP_DIR, else ~/Desktop.
std::string DesktopFolder();

}  // namespace nvx::arcbrowser
