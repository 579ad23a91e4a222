#pragma once
// A minimal IKernel for tests: Alloc and Free on the heap, Print into the
// PrintRecorder, and a file system chosen by the test; other slots are null.
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "testing/PrintRecorder.h"

namespace nvx::test {

class FakeKernel {
 public:
  static IKernel* Table(IFileSystem* fs);  // Also sets the file system GetFileSystem gives.
};

}  // namespace nvx::test
