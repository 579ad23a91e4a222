#pragma once
// The kernel file system with the WadVault archiver of the build's tree
// started, and a scratch folder, for tests that drive real archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/IArchiver.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"
#include "testing/ScratchFolder.h"
#include "testing/WadVaultKernel.h"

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
    std::string why;
    ASSERT_TRUE(wad.Load(&why)) << why;
    table = wad.kernel;
    fs = nvx::test::RealFileSystem();
    archiver = wad.Start();
    ASSERT_NE(archiver, nullptr);
    ASSERT_FALSE(scratch.Path().empty());
  }

  void TearDown() override { wad.Unload(); }

  std::string Path(const std::string& name) const { return scratch.File(name); }
  std::string Printed() const { return PrintRecorder::Text(); }

  nvx::test::WadVaultKernel wad;
  IKernel* table = nullptr;
  IFileSystem* fs = nullptr;
  IArchiver* archiver = nullptr;
  ScratchFolder scratch;
};

}  // namespace nvx::arcbrowser::test
