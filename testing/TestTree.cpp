/*
 * Builds a throwaway installation below /tmp, with the tree itself in root and the runtime and
 * temporary folders beside it. The file helpers take paths relative to root. StartKernel and
 * StopKernel run the kernel's process-wide services on the tree, so only one tree can be in use by
 * them at a time.
 */
#include "testing/TestTree.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "nvx/core/KernelServices.h"
#include "testing/PrintRecorder.h"

namespace fs = std::filesystem;

namespace nvx::test {

TestTree::TestTree() {
  char pattern[] = "/tmp/nvx-kernel-test-XXXXXX";
  base_ = mkdtemp(pattern);
  chmod(base_.c_str(), 0711);  // Lets a test act as another user inside.
  root_ = base_ + "/root";
  runtime_ = base_ + "/run";
  fs::create_directories(root_);
  fs::create_directories(runtime_);
  chmod(runtime_.c_str(), 0700);
  fs::create_directories(TempDir());
  const char* source = std::getenv("NVX_ROOT");
  // Without NVX_ROOT the source is the folder "root" below the working directory.
  fs::path from = source ? source : "root";
  // Entries the source lacks are skipped, so a tree can be partly filled.
  for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs"}) {
    if (fs::exists(from / entry))
      fs::copy(from / entry, fs::path(root_) / entry, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  // Does nothing for folders the copy brought along; tests can rely on all three.
  fs::create_directories(root_ + "/System/Devices");
  fs::create_directories(root_ + "/System/Archivers");
  fs::create_directories(root_ + "/Programs");
}

TestTree::~TestTree() {
  // With an error code, remove_all reports failure there instead of throwing from the destructor.
  std::error_code ignored;
  fs::remove_all(base_, ignored);
}

void TestTree::Write(const std::string& relative, const std::string& text) const {
  fs::create_directories(fs::path(Path(relative)).parent_path());
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out << text;
}

// A missing file reads as an empty text, which lets WaitForText poll before the file is there.
std::string TestTree::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TestTree::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

bool TestTree::WaitForText(const std::string& relative, const std::string& text, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The file is read before the clock is checked, so a text already there is found even with a
  // time-out of 0.
  while (Read(relative).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void TestTree::Remove(const std::string& relative) const {
  std::error_code ignored;
  fs::remove(Path(relative), ignored);
}

std::string TestTree::ModulePath(const std::string& name) { return std::string(NVX_TEST_MODULES) + "/" + name + ".so"; }

bool TestTree::StartKernel() const {
  // Emptied before the start, so that what the kernel prints from SetPrintService on is kept.
  PrintRecorder::Clear();
  core::InitKernelTable(root_.c_str(), Config().c_str());
  core::SetPrintService(PrintRecorder::Record);
  return core::StartFileSystem();
}

void TestTree::StopKernel() {
  // Modules go first, while the file system is still running.
  core::UnloadAllModules();
  core::StopFileSystem();
}

// The folder has to exist, as copy_file does not create it; an older copy is replaced.
void TestTree::AddModule(const std::string& name, const std::string& folder) const {
  fs::copy_file(ModulePath(name), Path(folder + "/" + name + ".so"), fs::copy_options::overwrite_existing);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  // "a\r\nb\n" gives "a" and "b": a final line end adds no empty line.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool InOrder(const std::string& text, const std::vector<std::string>& pieces, std::string* missing) {
  size_t at = 0;
  for (const std::string& piece : pieces) {
    size_t found = text.find(piece, at);
    if (found == std::string::npos) {
      if (missing) *missing = piece;
      return false;
    }
    // Goes on behind the match, so pieces cannot overlap but may share a line: in "a b a", "b"
    // then "a" is found, "b" then "b" is not.
    at = found + piece.size();
  }
  return true;
}

}  // namespace nvx::test
