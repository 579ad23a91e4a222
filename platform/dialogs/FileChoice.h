#pragma once
// The checks a file dialog makes on the names chosen, apart from its window:
// default extension, folder and file existence, read-only files, several
// names from one folder, and whether to ask before overwriting.
#include <string>
#include <vector>

#include "platform/dialogs/FileDialog.h"

namespace nvx::platform {

struct FileChoiceOutcome {
  bool ok = false;
  std::string error;              // what to tell the user when !ok
  std::string overwriteQuestion;  // non-empty: ask this before accepting
  FileDialogResult result;
};

// names are as typed (relative to folder, or absolute).
FileChoiceOutcome CheckFileChoice(const FileDialogOptions& options, bool save, const std::string& folder,
                                  const std::vector<std::string>& names);

// Splits the name field: "a b" is one name; "\"a\" \"b\"" are two.
std::vector<std::string> SplitNameField(const std::string& text);

}  // namespace nvx::platform
