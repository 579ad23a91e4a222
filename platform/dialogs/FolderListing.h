#pragma once
// What the file and folder dialogs list for a folder: the way up, the
// sub-folders and (optionally) the files that a filter lets through, each
// group sorted ignoring case. Hidden entries (starting with ".") are left out.
#include <string>
#include <vector>

#include "platform/dialogs/FileFilter.h"

namespace nvx::platform {

enum class EntryKind { Parent, Folder, File };

struct FolderEntry {
  EntryKind kind;
  std::string name;   // "" for the way up
  std::string label;  // as listed: "[..]", "[name]", "name"
};

// filter null: folders only.
std::vector<FolderEntry> ListFolder(const std::string& folder, const FileFilter* filter);

// The folder of a path the user gave: absolute, normalised, no trailing "/".
std::string NormalFolder(const std::string& path);

}  // namespace nvx::platform
