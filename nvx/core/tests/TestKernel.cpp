#include "nvx/core/tests/TestKernel.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace nvx::kernel::test {
namespace {
std::mutex gPrintedLock;
std::vector<std::string> gPrinted;
}  // namespace

void RecordPrint(const char* text) {
  std::lock_guard<std::mutex> guard(gPrintedLock);
  gPrinted.emplace_back(text);
}

std::vector<std::string> Printed() {
  std::lock_guard<std::mutex> guard(gPrintedLock);
  return gPrinted;
}

int CountPrinted(const std::string& line) {
  std::lock_guard<std::mutex> guard(gPrintedLock);
  int count = 0;
  for (const std::string& printed : gPrinted) count += printed == line;
  return count;
}

void ClearPrinted() {
  std::lock_guard<std::mutex> guard(gPrintedLock);
  gPrinted.clear();
}

void KernelFixture::SetUp() {
  InitKernelTable("/nvx-root", "/nvx-root/System/Config");
  SetPrintService(RecordPrint);
  ASSERT_TRUE(StartFileSystem());
  ClearPrinted();
  kernel = NextTableCopy();
}

void KernelFixture::TearDown() {
  UnloadAllModules();
  StopFileSystem();
}

void ScratchFolderFixture::SetUp() {
  KernelFixture::SetUp();
  previous_ = std::filesystem::current_path().string();
  char pattern[] = "/tmp/nvxcore-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder = pattern;
  fs = kernel->GetFileSystem();
  ASSERT_EQ(fs->ChangeDir(folder.c_str()), 1);
}

void ScratchFolderFixture::TearDown() {
  fs->ChangeDir(previous_.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  KernelFixture::TearDown();
}

void ScratchFolderFixture::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out << bytes;
}

std::string ScratchFolderFixture::ReadFile(const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace nvx::kernel::test
