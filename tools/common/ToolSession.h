#pragma once
// The kernel a content tool needs: its services table and a started file
// system, with every printed line kept so a failure can be told in one line.
#include <cstdio>
#include <string>
#include <vector>

#include "shared/IFileSystem.h"

namespace nvx::tools {

class ToolSession {
 public:
  // With verbose set every printed line is echoed to standard error.
  explicit ToolSession(bool verbose);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  bool Started() const { return fs_ != nullptr; }
  IFileSystem& FileSystem() { return *fs_; }
  static void Print(const char* text);
  // The last line printed, without its line end; empty when none.
  static std::string LastLine();

 private:
  IFileSystem* fs_ = nullptr;
};

// "<tool>: <text>" on standard error; returns the failure exit code 1.
int Fail(const char* tool, const std::string& text);
// Parses a whole decimal number within [low, high].
bool ParseNumber(const std::string& text, long low, long high, long& value);

// The main of a tool whose arguments parse into Arguments (with a help
// flag): a parse error fails with its text, help prints the usage, anything
// else is run.
template <typename Arguments, typename Parse, typename Run>
int ToolMain(const char* tool, int argc, char** argv, Parse parse, const char* usage, Run run) {
  Arguments args;
  std::string error;
  if (!parse(std::vector<std::string>(argv + 1, argv + argc), args, &error)) return Fail(tool, error);
  if (args.help) {
    std::fputs(usage, stdout);
    return 0;
  }
  return run(args);
}

}  // namespace nvx::tools
