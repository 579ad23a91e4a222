/*
 * Turns the filter text of a dialog into descriptions with lists of patterns, and tests file names
 * against those patterns. Parsing cuts the text at bars into pairs and the second half of each
 * pair at semicolons. A parsed filter has at least one pattern, so MatchesFilter has something to
 * try, and one fitting pattern is enough.
 */
#include "platform/dialogs/FileFilter.h"

#include <cctype>

namespace nvx::platform {
namespace {

// Empty parts are kept so that pairs stay in step: "a||b" gives "a", "" and "b". The loop runs one
// step past the end to emit the last part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::vector<FileFilter> ParseFileFilters(std::string_view text) {
  std::string normal(text);
  for (char& c : normal) {
    if (c == '\0') c = '|';
  }
  while (!normal.empty() && normal.back() == '|') normal.pop_back();
  std::vector<FileFilter> filters;
  // Trailing bars are gone by now, so the double '\0' that closes a list adds no empty pair.
  if (normal.empty()) return {FileFilter{"All Files", {"*"}}};
  std::vector<std::string> parts = Split(normal, '|');
  for (size_t i = 0; i < parts.size(); i += 2) {
    FileFilter filter;
    filter.description = Trimmed(parts[i]);
    // An odd count leaves the last description without a partner; it then gets "*" below.
    if (i + 1 < parts.size()) {
      for (const std::string& p : Split(parts[i + 1], ';')) {
        std::string pattern = Trimmed(p);
        if (!pattern.empty()) filter.patterns.push_back(pattern);
      }
    }
    if (filter.patterns.empty()) filter.patterns.push_back("*");
    filters.push_back(std::move(filter));
  }
  return filters;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // "*.*" means every file, also those without a dot.
  if (pattern == "*.*" || pattern == "*") return true;
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing. On a later mismatch it takes one more character of the
      // name and matching restarts just behind it. For "abd" against "a*c" it grows until the name
      // is used up, "c" is left over and the match fails.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesFilter(std::string_view name, const FileFilter& filter) {
  for (const std::string& pattern : filter.patterns) {
    if (MatchesPattern(name, pattern)) return true;
  }
  return false;
}

}  // namespace nvx::platform
