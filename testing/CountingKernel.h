#pragma once
// An IKernel whose Alloc and Free count their calls and whose Alloc can be
// made to fail, for tests of code that takes memory through the kernel.
#include "shared/IKernel.h"

namespace nvx::test {

class CountingKernel {
 public:
  // base: the table whose other slots are kept and whose Alloc/Free do the
  // work; null for a table with only Alloc and Free (malloc and free).
  explicit CountingKernel(const IKernel* base = nullptr);
  ~CountingKernel();

  IKernel* Table() { return &table_; }
  static int allocs;
  static int frees;
  static int failAfter;  // Allocations still allowed; -1 for no limit.
  static void Reset();

 private:
  static void* Alloc(int size);
  static void Free(void* block);
  IKernel table_{};
};

}  // namespace nvx::test
