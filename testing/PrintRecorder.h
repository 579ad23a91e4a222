#pragma once
// Every text printed through a test's Print service, in order, one entry per
// call; safe to record and read from any thread.
#include <string>
#include <vector>

namespace nvx::test {

class PrintRecorder {
 public:
  static void Record(const char* text);  // Fits an IKernel Print slot; null records "".
  static std::vector<std::string> Lines();
  static std::string Text();  // Every entry joined.
  static int Count(const std::string& entry);
  static void Clear();
  static void SetEcho(bool echo);  // Also write each text to stderr.
};

}  // namespace nvx::test
