#pragma once
// Verifies an archive file against the layout's invariants, reading the
// file itself rather than trusting an open archive's lists.
#include <cstdint>
#include <string>

#include "shared/IFileSystem.h"

namespace nvx::wad {

struct CheckReport {
  enum class Kind {
    Consistent,
    Count,      // FileCount or name uniqueness; no byte is at risk.
    Structure,  // A chain, a bound or an overlap: data is at risk.
  };
  Kind kind = Kind::Consistent;
  std::string problem;  // The first broken invariant, empty when consistent.
  uint32_t contents = 0;
  uint32_t freeRanges = 0;
  bool Consistent() const { return kind == Kind::Consistent; }
};

// The path is used as given (no ".wad" is appended).
CheckReport CheckArchive(IFileSystem* fs, const char* path);

}  // namespace nvx::wad
