#pragma once
// A minimal IKernel for tests: Alloc and Free on the heap, a Print that
// records every text, and a file system chosen by the test.
#include <string>
#include <vector>

#include "shared/IFileSystem.h"
#include "shared/IKernel.h"

namespace nvx::wad::testing {

class TestKernel {
 public:
  static IKernel* Table(IFileSystem* fs);  // Also sets the file system GetFileSystem gives.
  static std::vector<std::string>& Printed();
  static std::string AllPrinted();
  static void ClearPrinted();
  static void SetEcho(bool echo);  // Also write printed texts to stderr.
};

}  // namespace nvx::wad::testing
