#pragma once
// Reads records during an open through one window of file bytes, so that a
// walk over thousands of nearby records costs a few large reads instead of
// a seek and a read each. The window starts small where the walk lands and
// widens while the walk goes on past it: records far apart (a small
// archive's few chains) cost a small read each.
#include <cstdint>
#include <memory>

#include "shared/IFileSystem.h"

namespace nvx::wad {

class RecordWindow {
 public:
  enum class Result { Read, Short, Unreachable };

  RecordWindow(IFileSystem* fs, FileHandle* file) : fs_(fs), file_(file) {}
  // Unreachable when the file cannot be positioned there; Short when fewer
  // than count bytes exist from the offset on.
  Result ReadAt(uint64_t offset, void* bytes, uint32_t count);

 private:
  static constexpr uint32_t kWindowSize = 1 << 16;
  static constexpr uint32_t kFirstWindow = 1 << 9;

  IFileSystem* fs_;
  FileHandle* file_;
  std::unique_ptr<uint8_t[]> window_;  // kWindowSize bytes, filled by the reads
  size_t held_ = 0;                    // bytes of the window read from start_ on
  uint64_t start_ = 0;
  uint32_t next_ = kFirstWindow;  // bytes the next fill asks for
};

}  // namespace nvx::wad
