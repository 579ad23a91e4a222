/*
 * Holds the free ranges of an archive in chain order and searches them by size or by position.
 * sizes_ and byId_ work together, keyed by list id: the tree names the id and the vector turns it
 * into the entry. byStart_ serves the position searches until ranges overlap. Append, Remove and
 * Resize update list and indexes together, so the start or size of a listed range must change
 * through Resize alone.
 */
#include "formats/wad/FreeTable.h"

#include <cstdlib>
#include <iterator>

#include "shared/IKernel.h"

namespace nvx::wad {

namespace {

FreeSpaceEntry* EntryOf(ItemNode* node) { return node ? static_cast<FreeSpaceEntry*>(node->item) : nullptr; }

bool Contains(const FreeSpaceEntry* range, uint64_t position, uint64_t size) {
  uint64_t end = EndOf(range->freeStart, range->freeSize);
  // Testing position <= end first keeps the unsigned subtraction from wrapping. A range of 50
  // bytes at 100 holds 10 bytes from 140 on but not 11, and holds position 150 only for size 0.
  return range->freeStart <= position && position <= end && end - position >= size;
}

bool EndsAbove(const FreeSpaceEntry* range, uint64_t position) {
  // Here the start itself does not count: for 50 bytes at 100, positions 101 to 150 match and 100
  // does not.
  return range->freeStart < position && position <= EndOf(range->freeStart, range->freeSize);
}

// The earlier of two candidates in chain order.
FreeSpaceEntry* Earlier(FreeSpaceEntry* a, FreeSpaceEntry* b) {
  if (!a) return b;
  if (!b) return a;
  return a->listId < b->listId ? a : b;
}

}  // namespace

void FreeTable::Init(IKernel* kernel) {
  kernel_ = kernel;
  list_.Init(kernel, 0);
  damaged = false;
  sizes_.Clear();
  byId_.clear();
  byStart_.clear();
  disjoint_ = true;
}

// disjoint_ keeps its value here, so Init has to follow before the table takes ranges again.
void FreeTable::Destroy() {
  for (void* item = list_.First(); item; item = list_.Next()) kernel_->Free(item);
  list_.Destroy();
  sizes_.Clear();
  byId_.clear();
  byStart_.clear();
}

FreeSpaceEntry* FreeTable::First() const { return EntryOf(list_.first); }
FreeSpaceEntry* FreeTable::Last() const { return EntryOf(list_.last); }

FreeSpaceEntry* FreeTable::Checked(FreeSpaceEntry* indexed, FreeSpaceEntry* walked) const {
  if (indexed != walked) std::abort();
  return indexed;
}

FreeSpaceEntry* FreeTable::FirstFit(uint64_t size) const {
  // Every leaf satisfies size 0, even one whose range was removed, so the tree cannot answer this
  // case.
  if (size == 0) return First();
  int id = sizes_.FindFirst(size);
  FreeSpaceEntry* found = id < 0 ? nullptr : byId_[static_cast<size_t>(id)];
  return crossCheck ? Checked(found, WalkFirstFit(size)) : found;
}

// With disjoint ranges at most two contain a position: the last one that
// starts at or below it, and the one before that when it ends right there.
FreeSpaceEntry* FreeTable::RangeAt(uint64_t position, uint64_t size) const {
  if (!disjoint_) return WalkRangeAt(position, size);
  FreeSpaceEntry* found = nullptr;
  // A position beyond 32 bits lies above every possible start; casting it would search from a
  // wrapped, low key.
  auto above = position > UINT32_MAX ? byStart_.end() : byStart_.upper_bound(static_cast<uint32_t>(position));
  for (int i = 0; i < 2 && above != byStart_.begin(); ++i) {
    --above;
    if (Contains(above->second, position, size)) found = Earlier(found, above->second);
  }
  return crossCheck ? Checked(found, WalkRangeAt(position, size)) : found;
}

FreeSpaceEntry* FreeTable::RangeBelow(uint64_t position) const {
  if (!disjoint_) return WalkRangeBelow(position);
  FreeSpaceEntry* found = nullptr;
  auto atOrAbove = position > UINT32_MAX ? byStart_.end() : byStart_.lower_bound(static_cast<uint32_t>(position));
  // Only the nearest range starting below can match, since with disjoint ranges those further down
  // end at or before its start.
  if (atOrAbove != byStart_.begin() && EndsAbove(std::prev(atOrAbove)->second, position)) {
    found = std::prev(atOrAbove)->second;
  }
  return crossCheck ? Checked(found, WalkRangeBelow(position)) : found;
}

FreeSpaceEntry* FreeTable::WalkFirstFit(uint64_t size) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    if (EntryOf(node)->freeSize >= size) return EntryOf(node);
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::WalkRangeAt(uint64_t position, uint64_t size) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    if (Contains(EntryOf(node), position, size)) return EntryOf(node);
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::WalkRangeBelow(uint64_t position) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    if (EndsAbove(EntryOf(node), position)) return EntryOf(node);
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::Predecessor(const FreeSpaceEntry* entry) const {
  FreeSpaceEntry* previous = EntryOf(entry->node->previous);
  if (previous && previous->nextFree == entry->recordOffset) return previous;
  if (!damaged) return nullptr;
  for (ItemNode* node = list_.first; node; node = node->next) {
    FreeSpaceEntry* other = EntryOf(node);
    if (other != entry && other->nextFree == entry->recordOffset) return other;
  }
  return nullptr;
}

void FreeTable::Append(FreeSpaceEntry* entry) {
  list_.Last();
  entry->listId = list_.Add(entry);
  entry->node = list_.GetCursor();
  // Growing to twice the id plus one leaves spare null slots: id 8 makes room for 17.
  if (byId_.size() <= static_cast<size_t>(entry->listId)) byId_.resize(static_cast<size_t>(entry->listId) * 2 + 1);
  byId_[static_cast<size_t>(entry->listId)] = entry;
  sizes_.Set(entry->listId, entry->freeSize);
  IndexStart(entry);
}

void FreeTable::Remove(FreeSpaceEntry* entry) {
  UnindexStart(entry);
  // Size 0 hides the id from FindFirst, which is asked for positive sizes only, so the null left
  // in byId_ is not returned as a fit.
  sizes_.Set(entry->listId, 0);
  byId_[static_cast<size_t>(entry->listId)] = nullptr;
  list_.SetCursor(entry->node);
  list_.RemoveCurrent();
  entry->node = nullptr;
}

void FreeTable::Resize(FreeSpaceEntry* entry, uint32_t start, uint32_t size) {
  // The map is keyed by the old start, so the entry must leave it before freeStart changes. The
  // list id stays, and with it the place in the chain.
  UnindexStart(entry);
  entry->freeStart = start;
  entry->freeSize = size;
  sizes_.Set(entry->listId, size);
  IndexStart(entry);
}

// A range that is empty, shares a start or overlaps a neighbour ends the
// indexed searches for the rest of the session.
void FreeTable::IndexStart(FreeSpaceEntry* entry) {
  if (!disjoint_) return;
  auto [at, inserted] = byStart_.emplace(entry->freeStart, entry);
  bool overlaps = !inserted || entry->freeSize == 0;
  // The ranges already in the map are disjoint, so checking both neighbours is enough. Touching is
  // allowed: 100 to 150 may sit below a start of 150, but not below 149.
  if (!overlaps && at != byStart_.begin()) {
    const FreeSpaceEntry* below = std::prev(at)->second;
    overlaps = EndOf(below->freeStart, below->freeSize) > entry->freeStart;
  }
  if (!overlaps && std::next(at) != byStart_.end()) {
    overlaps = EndOf(entry->freeStart, entry->freeSize) > std::next(at)->second->freeStart;
  }
  if (overlaps) {
    disjoint_ = false;
    byStart_.clear();
  }
}

void FreeTable::UnindexStart(FreeSpaceEntry* entry) {
  if (!disjoint_) return;
  auto at = byStart_.find(entry->freeStart);
  if (at != byStart_.end() && at->second == entry) byStart_.erase(at);
}

}  // namespace nvx::wad
