#pragma once
// The GUI's "KVWindows.ini" with the gamepad binding that the installed
// file carries as comments taken in.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace nvx::gamepad {

// The installed file with its commented gamepad lines taken: each in place
// of the line of the same key, or where it stands when there is none.
inline std::string WithThePadBinding(const std::string& installed) {
  const std::regex padLine(R"(^// (\w+) = "Gamepad(\.\w+)?"$)");
  std::istringstream in(installed);
  std::string line, out;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::vector<std::string> keys;
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_match(l, m, padLine)) keys.push_back(m[1]);
  }
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_match(l, m, padLine)) {
      out += l.substr(3) + "\n";
      continue;
    }
    bool replaced = false;
    for (const std::string& key : keys) replaced = replaced || l.rfind(key + " = ", 0) == 0;
    if (!replaced) out += l + "\n";
  }
  return out;
}

}  // namespace nvx::gamepad
