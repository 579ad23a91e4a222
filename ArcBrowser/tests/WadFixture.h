#pragma once
// The kernel file system with the WadVault archiver loaded from the build's
// tree, and a scratch folder, for tests that drive real archives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "shared/IArchiver.h"
#include "testing/PrintRecorder.h"
#include "testing/ScratchFolder.h"

namespace nvx::arcbrowser::test {

using nvx::test::PrintRecorder;
using nvx::test::ScratchFolder;
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that differ from position to position, so a misplaced piece shows.
inline std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + size_t(seed) * 17 + i / 251) & 0xFF);
  return bytes;
}

class WadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    ASSERT_NE(root, nullptr);
    kernel::InitKernelTable(root, (std::string(root) + "/System/Config").c_str());
    ASSERT_TRUE(kernel::StartFileSystem());
    kernel::SetPrintService(PrintRecorder::Record);
    PrintRecorder::Clear();
    table = kernel::NextTableCopy();
    fs = kernel::FileSystemTable();
    module = table->LoadModule((std::string(root) + "/System/Archivers/WadVault.so").c_str());
    ASSERT_NE(module, nullptr);
    auto init = reinterpret_cast<ArchiverInitProc>(table->GetModuleProc(module, "Init"));
    done = reinterpret_cast<ArchiverDoneProc>(table->GetModuleProc(module, "Done"));
    auto get = reinterpret_cast<GetArchiverIProc>(table->GetModuleProc(module, "GetArchiverI"));
    ASSERT_TRUE(init && done && get);
    ASSERT_EQ(init(table), 1);
    archiver = get();
    ASSERT_FALSE(scratch.Path().empty());
  }

  void TearDown() override {
    if (done) done();
    if (module) table->UnloadModule(module);
    kernel::UnloadAllModules();
    kernel::StopFileSystem();
  }

  std::string Path(const std::string& name) const { return scratch.File(name); }
  std::string Printed() const { return PrintRecorder::Text(); }

  IKernel* table = nullptr;
  IFileSystem* fs = nullptr;
  ModuleHandle module = nullptr;
  ArchiverDoneProc done = nullptr;
  IArchiver* archiver = nullptr;
  ScratchFolder scratch;
};

}  // namespace nvx::arcbrowser::test
