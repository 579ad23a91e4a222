/*
 * Runs the kernel services for the lifetime of a content tool's session and adds helpers for its
 * errors and number arguments. The constructor installs Print before it starts the file system, so
 * whatever the start prints can be read through LastLine. The last line and the echo flag are
 * globals, shared by all sessions in the process.
 */
#include "tools/common/ToolSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "nvx/core/KernelServices.h"

namespace nvx::tools {
namespace {

std::string gLastLine;  // the tools run on one thread
bool gVerbose = false;

std::filesystem::path RootDir() {
  std::error_code ec;
  // A tool at /opt/nvx/bin/tool gives the root /opt/nvx; if the link cannot be read, the working
  // directory serves instead.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path().parent_path();
}

}  // namespace

// The kernel's own start and stop lines are kept but not echoed: verbose
// shows what the tool's work printed.
ToolSession::ToolSession(bool verbose) {
  gVerbose = false;
  const std::filesystem::path root = RootDir();
  const std::string config = (root / "System" / "Config").string();
  core::InitKernelTable(root.string().c_str(), config.c_str());
  core::SetPrintService(&ToolSession::Print);
  if (core::StartFileSystem()) fs_ = core::FileSystemTable();
  gVerbose = verbose;
}

ToolSession::~ToolSession() {
  gVerbose = false;
  if (fs_) core::StopFileSystem();
}

void ToolSession::Print(const char* text) {
  if (!text) return;
  if (gVerbose) std::fputs(text, stderr);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // A print of nothing but line ends does not replace the last line.
  if (!line.empty()) gLastLine = line;
}

std::string ToolSession::LastLine() { return gLastLine; }

int Fail(const char* tool, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", tool, text.c_str());
  return 1;
}

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 12) return false;
  // strtol would also take leading blanks or a plus sign, so a digit is required first, after at
  // most one minus.
  const size_t digitAt = text[0] == '-' ? 1 : 0;
  if (digitAt >= text.size() || text[digitAt] < '0' || text[digitAt] > '9') return false;
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // On failure the caller's value stays untouched.
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace nvx::tools
