#pragma once
// The in-memory free list in chain order and the searches over it; the
// first match in chain order wins. Indexes answer the searches without a
// walk as long as the ranges are disjoint (as in every consistent archive);
// once two overlap, the searches fall back to walking the list.
#include <cstdint>
#include <map>
#include <vector>

#include "formats/wad/FirstFitTree.h"
#include "formats/wad/WadRecords.h"
#include "shared/ItemList.h"

namespace nvx::wad {

class FreeTable {
 public:
  void Init(IKernel* kernel);
  void Destroy();  // Frees every entry.

  FreeSpaceEntry* First() const;
  FreeSpaceEntry* Last() const;
  FreeSpaceEntry* FirstFit(uint64_t size) const;
  // FreeStart <= p <= FreeStart + FreeSize and FreeStart + FreeSize - p >= n.
  FreeSpaceEntry* RangeAt(uint64_t position, uint64_t size) const;
  // FreeStart < p <= FreeStart + FreeSize.
  FreeSpaceEntry* RangeBelow(uint64_t position) const;
  FreeSpaceEntry* Predecessor(const FreeSpaceEntry* entry) const;
  void Append(FreeSpaceEntry* entry);
  void Remove(FreeSpaceEntry* entry);  // Unlinks from the list; the caller frees.
  void Resize(FreeSpaceEntry* entry, uint32_t start, uint32_t size);
  int Count() const { return list_.Count(); }
  ItemList& List() { return list_; }

  bool damaged = false;  // The chain walk at open stopped early.
  // Tests set this to have every indexed answer checked against a walk.
  static inline bool crossCheck = false;

 private:
  FreeSpaceEntry* WalkFirstFit(uint64_t size) const;
  FreeSpaceEntry* WalkRangeAt(uint64_t position, uint64_t size) const;
  FreeSpaceEntry* WalkRangeBelow(uint64_t position) const;
  FreeSpaceEntry* Checked(FreeSpaceEntry* indexed, FreeSpaceEntry* walked) const;
  void IndexStart(FreeSpaceEntry* entry);
  void UnindexStart(FreeSpaceEntry* entry);

  IKernel* kernel_ = nullptr;
  ItemList list_{};
  // Chain positions are list ids: entries are only ever appended.
  FirstFitTree sizes_;
  std::vector<FreeSpaceEntry*> byId_;
  std::map<uint32_t, FreeSpaceEntry*> byStart_;  // Valid while disjoint_.
  bool disjoint_ = true;
};

}  // namespace nvx::wad
