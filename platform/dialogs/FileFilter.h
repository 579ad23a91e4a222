#pragma once
// The file-type filters of the file dialogs and the matching of names
// against their patterns ("*.bmp;*.dib", "*.*", "data??.wad"), ignoring case.
#include <string>
#include <string_view>
#include <vector>

namespace nvx::platform {

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

// "desc|pat;pat|desc|pat..." (or with '\0' for '|'); a pair without
// patterns matches everything. An empty text gives one "All Files" filter.
std::vector<FileFilter> ParseFileFilters(std::string_view text);
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool MatchesFilter(std::string_view name, const FileFilter& filter);

}  // namespace nvx::platform
