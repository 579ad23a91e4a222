/*
 * Starts and stops the kernel services around a test. SetUp fills the table, records Print and
 * starts the file system before it takes a copy; TearDown unloads modules while the file system
 * still runs. The scratch fixture also enters its folder and later returns to the previous one.
 */
#include "nvx/core/tests/TestKernel.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nvx::core::test {

void KernelFixture::SetUp() {
  InitKernelTable("/nvx-root", "/nvx-root/System/Config");
  SetPrintService(PrintRecorder::Record);
  ASSERT_TRUE(StartFileSystem());
  // Drops the lines printed by the start.
  PrintRecorder::Clear();
  kernel = NextTableCopy();
}

void KernelFixture::TearDown() {
  UnloadAllModules();
  StopFileSystem();
}

void ScratchFolderFixture::SetUp() {
  KernelFixture::SetUp();
  previous_ = std::filesystem::current_path().string();
  folder = scratch_.Path();
  ASSERT_FALSE(folder.empty());
  fs = kernel->GetFileSystem();
  ASSERT_EQ(fs->ChangeDir(folder.c_str()), 1);
}

void ScratchFolderFixture::TearDown() {
  fs->ChangeDir(previous_.c_str());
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

}  // namespace nvx::core::test
