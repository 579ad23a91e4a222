#pragma once
// The in-memory free list in chain order and the searches over it. Every
// search is a walk in chain order; the first match wins.
#include <cstdint>

#include "WadVault/engine/WadRecords.h"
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
  int Count() const { return list_.Count(); }
  ItemList& List() { return list_; }

  bool damaged = false;  // The chain walk at open stopped early.

 private:
  IKernel* kernel_ = nullptr;
  ItemList list_{};
};

}  // namespace nvx::wad
