#pragma once
// Where the file system places the texts it returns. Each thread has its
// own, so a text stays valid until that thread's next file-system call.
#include <cstddef>

namespace nvx::core {
constexpr size_t kResultBufferSize = 2048;
char* ResultBuffer();
const char* ReturnText(const char* text);  // Copied, cut to the buffer.
}  // namespace nvx::core
