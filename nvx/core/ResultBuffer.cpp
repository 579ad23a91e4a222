/*
 * Keeps one result buffer per thread; snprintf cuts longer texts to 2047 bytes and terminates
 * them.
 */
#include "nvx/core/ResultBuffer.h"

#include <cstdio>

namespace nvx::core {
namespace {
thread_local char tResult[kResultBufferSize];
}

char* ResultBuffer() { return tResult; }

const char* ReturnText(const char* text) {
  std::snprintf(tResult, sizeof tResult, "%s", text);
  return tResult;
}

}  // namespace nvx::core
