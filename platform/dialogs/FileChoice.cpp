/*
 * Turns typed names into full paths and decides whether a file dialog may accept them, without any
 * window. SplitNameField cuts the field into names; CheckFileChoice then completes each one with
 * extension and folder, matches its spelling to the disk and tests it against the options. The
 * first problem stops the check and becomes the error text. An existing file on saving is no error
 * but a question the caller has to ask.
 */
#include "platform/dialogs/FileChoice.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

namespace nvx::platform {
namespace {

namespace fs = std::filesystem;

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  if (extension.empty()) return name;
  fs::path p(name);
  // A trailing dot counts as an extension, so "notes." stays as it is, while "notes" with "txt"
  // becomes "notes.txt".
  if (p.has_extension()) return name;
  return name + "." + extension;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Names typed (and default extensions such as "KVS") come from a world
// where case does not matter: a missing file is looked for ignoring case.
fs::path ExistingSpelling(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  std::string wanted = path.filename().string();
  // Only the last part of the path is matched ignoring case; the folder must be spelled exactly. A
  // folder that cannot be read ends the loop through ec, and the typed path is returned.
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    if (SameIgnoringCase(it->path().filename().string(), wanted)) return it->path();
  }
  return path;
}

bool IsReadOnly(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // True only when owner, group and others all lack write permission; it does not test whether
  // this process may write. A failed stat counts as not read-only.
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Checks one full path; returns the problem or "".
std::string Problem(const FileDialogOptions& o, const fs::path& path) {
  std::error_code ec;
  const std::string shown = path.filename().string();
  fs::path parent = path.parent_path();
  // Tested before the file itself, so a missing folder is reported as such and not as a missing
  // file.
  if ((o.pathMustExist || o.fileMustExist) && !fs::is_directory(parent, ec)) {
    return path.string() + "\nThe folder does not exist.\nCheck the path and try again.";
  }
  bool exists = fs::exists(path, ec);
  if (exists && fs::is_directory(path, ec)) return shown + "\nThis is a folder, not a file.";
  if (o.fileMustExist && !exists) return shown + "\nFile not found.\nCheck the file name and try again.";
  if (o.refuseReadOnly && exists && IsReadOnly(path)) {
    return shown + "\nThis file is read-only.\nUse a different name.";
  }
  return "";
}

}  // namespace

std::vector<std::string> SplitNameField(const std::string& text) {
  std::vector<std::string> names;
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return names;
  // The first character that is not blank decides: without a quote there, the whole field is one
  // name, inner blanks included.
  if (text[first] != '"') {
    size_t last = text.find_last_not_of(' ');
    names.push_back(text.substr(first, last - first + 1));
    return names;
  }
  size_t i = first;
  while (i < text.size()) {
    size_t open = text.find('"', i);
    if (open == std::string::npos) break;
    size_t close = text.find('"', open + 1);
    // A missing closing quote lets the name run to the end of the text; an empty pair of quotes
    // adds no name.
    if (close == std::string::npos) close = text.size();
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  return names;
}

FileChoiceOutcome CheckFileChoice(const FileDialogOptions& options, bool save, const std::string& folder,
                                  const std::vector<std::string>& names) {
  FileChoiceOutcome out;
  if (names.empty()) {
    out.error = "Choose a file.";
    return out;
  }
  if (names.size() > 1 && (save || !options.allowMultiple)) {
    out.error = "Only one file can be chosen here.";
    return out;
  }
  std::vector<fs::path> paths;
  for (const std::string& name : names) {
    fs::path p(WithDefaultExtension(name, options.defaultExtension));
    if (p.is_relative()) p = fs::path(folder) / p;
    // Removing "." and ".." first lets the folder comparison below work on plain text:
    // "sub/../a.txt" and "b.txt" then have the same parent.
    p = ExistingSpelling(p.lexically_normal());
    std::string problem = Problem(options, p);
    if (!problem.empty()) {
      out.error = problem;
      return out;
    }
    if (!paths.empty() && p.parent_path() != paths.front().parent_path()) {
      out.error = "The chosen files must lie in one folder.";
      return out;
    }
    paths.push_back(p);
  }
  std::error_code ec;
  // Saving with several names was refused above, so the first path is the only one here. ok is
  // still set to true, so the caller must look at overwriteQuestion as well.
  if (save && options.overwritePrompt && fs::exists(paths.front(), ec)) {
    out.overwriteQuestion = paths.front().filename().string() + " already exists.\nDo you want to replace it?";
  }
  out.ok = true;
  out.result.path = paths.front().string();
  out.result.folder = paths.front().parent_path().string();
  for (const fs::path& p : paths) out.result.names.push_back(p.filename().string());
  return out;
}

}  // namespace nvx::platform
