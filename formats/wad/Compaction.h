#pragma once
// Closing up an archive: every record and content moves down over the dead
// bytes and free ranges below it, the used part ends right behind the last
// one, and the file is cut there. Each step leaves a consistent archive: a
// block is copied to bytes nothing reaches, and one write of the record or
// link that points at it switches over; the old place becomes dead.
#include <cstdint>
#include <functional>
#include <string>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

// Cuts the file at the path to the size; false when it could not.
using FileCutter = std::function<bool(const char* path, uint64_t size)>;

struct CompactReport {
  enum class Outcome {
    Compacted,
    NothingToGain,  // No dead byte, no free range, the file ends at DataEnd.
    Refused,        // Read-only or contents open; a line says why.
    Failed,         // A write failed; the archive is consistent, maybe not compact.
  };
  Outcome outcome = Outcome::Refused;
  uint64_t fileSizeBefore = 0;
  uint64_t fileSizeAfter = 0;
};

// The bytes the archive could give back: dead bytes, free ranges and file
// bytes past DataEnd.
uint64_t ReclaimableBytes(const WadArchive& archive);
CompactReport CompactArchive(WadArchive* archive, const FileCutter& cut);

}  // namespace nvx::wad
