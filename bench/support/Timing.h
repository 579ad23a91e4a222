// Wall-clock timing for the bench programs that compare runs side by side.
// Header-only.
#pragma once

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nvx::bench {

// Seconds that work took.
inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs a shell command; a failed one ends the bench, its figures would be wrong.
inline void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "%s: '%s' failed\n", program_invocation_short_name, command.c_str());
    std::exit(1);
  }
}

}  // namespace nvx::bench
