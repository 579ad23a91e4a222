#pragma once
// The kernel a content tool needs: its services table and a started file
// system, with every printed line kept so a failure can be told in one line.
#include <string>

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

}  // namespace nvx::tools
