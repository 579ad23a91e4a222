#pragma once
// The automation log: one line for every script step and every dialog
// shown, appended to the file named by NVX_AUTOMATION_LOG. Without that
// variable (and without Open) lines are dropped.
#include <string>
#include <string_view>

namespace nvx::platform::automation {

class AutomationLog {
 public:
  // Opens (truncating) the named file; an empty path closes the log.
  static bool Open(const std::string& path);
  static bool IsOpen();
  static void Write(std::string_view line);
  // Text with line breaks, quotes and backslashes escaped so it stays on one line.
  static std::string Quote(std::string_view text);
};

}  // namespace nvx::platform::automation
