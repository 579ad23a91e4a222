#pragma once
// Reads the file a program writes with NVX_TEXT_FIT_LOG: a "shown:" line per
// top-level window it showed and an "overflow:" line per caption that does
// not fit its control.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace nvx::test {

inline std::string TextFitEnvironment(const std::string& path) { return "NVX_TEXT_FIT_LOG=" + path; }

// Every window shown had room for its captions, and the window with this
// title was among them (any window when the title is empty), so the check
// ran at all.
inline void ExpectTextsFit(const std::string& path, const std::string& mainTitle) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  EXPECT_NE(all.find(mainTitle.empty() ? "shown: " : "shown: " + mainTitle + "\n"), std::string::npos) << path << ":\n"
                                                                                                       << all;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) EXPECT_FALSE(line.starts_with("overflow: ")) << line;
}

}  // namespace nvx::test
