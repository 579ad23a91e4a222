#pragma once
// An open file of the file system, allocated with the kernel's Alloc.
#include <cstdint>

#include "platform/FileStream.h"

struct FileHandle {
  int16_t canRead = 0;
  int16_t canWrite = 0;
  nvx::platform::FileStream stream;
};
