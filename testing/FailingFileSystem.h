#pragma once
// Wraps another IFileSystem and lets only the first k writes through;
// every later write writes nothing, as if the process had been killed
// right after the k-th. One instance per process.
#include "shared/IFileSystem.h"

namespace nvx::test {

class FailingFileSystem {
 public:
  static IFileSystem* Wrap(IFileSystem* base);  // The wrapping table.
  static void AllowWrites(long count);          // -1: no limit.
  static long WritesSeen();                     // Writes asked for since the last AllowWrites.
};

}  // namespace nvx::test
