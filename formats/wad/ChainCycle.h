#pragma once
// Finds where a chain of records starts to repeat itself, without a set of
// visited offsets: Brent's method compares each next offset with one
// checkpoint, so a walk in a circle is noticed within a few rounds of it.
#include <cstdint>

#include "shared/ItemList.h"

namespace nvx::wad {

class CycleDetector {
 public:
  explicit CycleDetector(uint32_t first) : checkpoint_(first) {}
  // True when the offset the walk goes on to was reached before.
  bool Repeats(uint32_t next) {
    ++steps_;
    if (next == checkpoint_) return true;
    if (steps_ == power_) {
      checkpoint_ = next;
      power_ *= 2;
      steps_ = 0;
    }
    return false;
  }
  uint64_t Length() const { return steps_; }  // The circle's length once Repeats gave true.

 private:
  uint32_t checkpoint_;
  uint64_t power_ = 1;
  uint64_t steps_ = 0;
};

// The number of leading list entries that are distinct records: entries
// are offsets in walk order, followed by the pending next offset.
template <class Entry, class OffsetOf>
int DistinctPrefix(const ItemList& list, uint32_t pendingNext, uint64_t length, OffsetOf offsetOf) {
  auto at = [&](ItemNode* node) { return node ? offsetOf(static_cast<Entry*>(node->item)) : pendingNext; };
  ItemNode* lead = list.first;
  for (uint64_t i = 0; i < length && lead; ++i) lead = lead->next;
  int start = 0;
  for (ItemNode* trail = list.first; trail && at(trail) != at(lead); trail = trail->next, ++start) {
    if (!lead) break;
    lead = lead->next;
  }
  return start + static_cast<int>(length);
}

}  // namespace nvx::wad
