#pragma once
// Test support: a started kernel table with a recording Print, and a
// scratch folder that is the current directory while a test runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "testing/PrintRecorder.h"
#include "testing/ScratchFolder.h"

namespace nvx::core::test {

// The fixtures print through the kernel into the PrintRecorder.
using nvx::test::PrintRecorder;

class KernelFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  IKernel* kernel = nullptr;
};

// Makes a fresh scratch folder the current directory; removes it after.
class ScratchFolderFixture : public KernelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);
  std::string folder;
  IFileSystem* fs = nullptr;

 private:
  nvx::test::ScratchFolder scratch_;
  std::string previous_;
};

}  // namespace nvx::core::test
