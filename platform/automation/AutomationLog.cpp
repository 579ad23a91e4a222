/*
 * Keeps one process-wide log file behind a mutex and writes whole lines to it. The environment
 * variable is looked up lazily, by the first IsOpen or Write, unless Open has run before; after
 * that the choice stands until the next Open.
 */
#include "platform/automation/AutomationLog.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace nvx::platform::automation {
namespace {

// The lock protects the file pointer and keeps lines whole.
std::mutex gLock;
FILE* gFile = nullptr;
bool gTriedEnvironment = false;

void OpenFromEnvironmentLocked() {
  if (gTriedEnvironment) return;
  gTriedEnvironment = true;
  const char* path = std::getenv("NVX_AUTOMATION_LOG");
  if (!path || !*path) return;
  gFile = std::fopen(path, "w");
  if (!gFile) std::fprintf(stderr, "automation: cannot write the log file %s\n", path);
}

}  // namespace

bool AutomationLog::Open(const std::string& path) {
  std::lock_guard<std::mutex> guard(gLock);
  // Set even for an empty path or a failed fopen, so an explicit Open overrides the environment:
  // after Open("") later writes are dropped.
  gTriedEnvironment = true;
  if (gFile) std::fclose(gFile);
  gFile = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  return path.empty() || gFile;
}

bool AutomationLog::IsOpen() {
  std::lock_guard<std::mutex> guard(gLock);
  OpenFromEnvironmentLocked();
  return gFile != nullptr;
}

void AutomationLog::Write(std::string_view line) {
  std::lock_guard<std::mutex> guard(gLock);
  OpenFromEnvironmentLocked();
  if (!gFile) return;
  std::fwrite(line.data(), 1, line.size(), gFile);
  std::fputc('\n', gFile);
  // Flushed line by line, so a process that ends abruptly still leaves the lines written so far.
  std::fflush(gFile);
}

std::string AutomationLog::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else out += c;
  }
  return out + "\"";
}

}  // namespace nvx::platform::automation
