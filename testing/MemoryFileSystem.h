#pragma once
// An IFileSystem whose files live in memory: for tests and the fuzz target.
// One instance per process (the table's slots take no context).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shared/IFileSystem.h"

namespace nvx::test {

class MemoryFileSystem {
 public:
  static IFileSystem* Table();
  static void Reset();
  static std::vector<uint8_t>& Bytes(const std::string& path);  // Creates when missing.
  static bool Exists(const std::string& path);
  static void SetSizeLimit(size_t bytes);  // Writes past the limit are short.
  static std::map<std::string, std::vector<uint8_t>>& Files();
};

}  // namespace nvx::test
