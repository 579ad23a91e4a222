/*
 * Judges whether a content name can serve as a file name and makes names fit for one line of
 * output. Both sides rest on the same test for control characters, so what NameProblem refuses for
 * that reason is what Shown escapes.
 */
#include "tools/nvx-wad/ContentNames.h"

#include <cstdio>

namespace nvx::wadtool {

namespace {
// Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is signed
// and count as control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
}  // namespace

bool HoldsControlCharacter(const std::string& name) {
  for (char c : name) {
    if (IsControl(c)) return true;
  }
  return false;
}

std::string NameProblem(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return "gives no file name";
  if (name.find_first_of("/\\") != std::string::npos) return "holds a path separator";
  if (HoldsControlCharacter(name)) return "holds a control character";
  return {};
}

std::string Shown(const std::string& name) {
  std::string shown;
  for (char c : name) {
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (IsControl(c)) {
      // Four characters and the end mark fit: byte 0x1B becomes \x1B.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Quoted(const std::string& name) {
  std::string quoted(1, '\'');
  quoted.append(Shown(name)).push_back('\'');
  return quoted;
}

// Both separators count: "a\b/c.txt" gives "c.txt", while "a/" and "a/.." give an empty string.
std::string SafeLastComponent(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last.empty() || last == "." || last == ".." ? std::string() : last;
}

}  // namespace nvx::wadtool
