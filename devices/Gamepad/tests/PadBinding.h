#pragma once
// The GUI's "KVWindows.ini" with the gamepad binding that the installed
// file carries as comments taken in.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace nvx::gamepad {

// The key of a commented gamepad line, `// Key = "Gamepad.Element"`, else
// empty.
inline std::string PadLineKey(const std::string& line) {
  const std::string lead = "// ";
  const size_t equals = line.find(" = \"Gamepad");
  if (line.rfind(lead, 0) != 0 || equals == std::string::npos || line.back() != '"') return "";
  const std::string key = line.substr(lead.size(), equals - lead.size());
  const std::string element = line.substr(equals + 11, line.size() - equals - 12);
  auto word = [](const std::string& text) {
    for (char c : text)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
  };
  const bool elementOk = element.empty() || (element[0] == '.' && element.size() > 1 && word(element.substr(1)));
  return !key.empty() && word(key) && elementOk ? key : "";
}

// The installed file with its commented gamepad lines taken: each in place
// of the line of the same key, or where it stands when there is none.
inline std::string WithThePadBinding(const std::string& installed) {
  std::istringstream in(installed);
  std::string line, out;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::vector<std::string> keys;
  for (const std::string& l : lines)
    if (!PadLineKey(l).empty()) keys.push_back(PadLineKey(l));
  for (const std::string& l : lines) {
    if (!PadLineKey(l).empty()) {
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
