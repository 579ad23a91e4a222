#pragma once
// Whole contents added at the archive's end together: one write carries all
// of their records and bytes, then the info block covers them and the
// chain's old tail links the first. Nothing of the batch is reachable before
// all of it is in the file, and the file ends up as if each content had
// been added and closed in turn.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

class ContentBatch {
 public:
  explicit ContentBatch(WadArchive* archive) : archive_(archive) {}
  ContentBatch(const ContentBatch&) = delete;
  ContentBatch& operator=(const ContentBatch&) = delete;

  // False when the content cannot join: the archive has free ranges (new
  // contents go there first), the cut name is taken in the archive or the
  // batch, or the archive would pass 2 GiB. Nothing is written yet.
  bool Add(const char* name, const void* bytes, uint32_t count);
  // Writes the batch and adds its contents to the archive's lists; false
  // after the engine's message when its bytes could not be written, with
  // none of them added. The batch is empty afterwards either way.
  bool Commit();
  size_t Count() const { return names_.size(); }
  size_t Bytes() const { return block_.size(); }

 private:
  void Discard();

  WadArchive* archive_;
  std::vector<uint8_t> block_;      // records and bytes, from DataEnd on
  std::vector<std::string> names_;  // cut names, in order
  std::vector<uint32_t> sizes_;
  std::unordered_set<std::string> taken_;  // lower-case names in the batch
};

}  // namespace nvx::wad
