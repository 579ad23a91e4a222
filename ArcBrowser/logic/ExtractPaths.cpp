/*
 * Cuts content names down to bare file names and turns the folder dialog's choice into a folder
 * that exists; an empty answer from either means there is nowhere to write.
 */
#include "ArcBrowser/logic/ExtractPaths.h"

#include <cstdlib>
#include <filesystem>

#include "shared/TextCompare.h"

namespace nvx::arcbrowser {

std::string OutputName(const std::string& contentName) {
  size_t cut = contentName.find_last_of("/\\");
  std::string name = cut == std::string::npos ? contentName : contentName.substr(cut + 1);
  if (name == "." || name == "..") return "";
  return name;
}

std::string DesktopFolder() {
  const char* xdg = std::getenv("XDG_DESKTOP_DIR");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "") + "/Desktop";
}

std::string ExtractFolder(const std::string& path, const std::string& displayName) {
  std::error_code ec;
  // With the error_code the check answers false instead of throwing, so a path that cannot be
  // looked up falls through to the desktop rule.
  if (!path.empty() && std::filesystem::is_directory(path, ec)) return path;
  if (SameIgnoringCase(displayName.c_str(), "desktop")) {
    std::string desktop = DesktopFolder();
    if (std::filesystem::is_directory(desktop, ec)) return desktop;
  }
  return "";
}

}  // namespace nvx::arcbrowser
