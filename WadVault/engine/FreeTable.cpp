/*
 * Holds an archive's free ranges in memory as a linked list and answers searches by walking it
 * from the front. Append stores the list node in the entry, and Predecessor and Remove start from
 * that node, so both need an entry that is in the list. Init comes first, because Destroy frees
 * the entries through the kernel stored there.
 */
#include "WadVault/engine/FreeTable.h"

#include "shared/IKernel.h"

namespace nvx::wad {

namespace {
FreeSpaceEntry* EntryOf(ItemNode* node) { return node ? static_cast<FreeSpaceEntry*>(node->item) : nullptr; }
}  // namespace

void FreeTable::Init(IKernel* kernel) {
  kernel_ = kernel;
  list_.Init(kernel, 0);
  damaged = false;
}

void FreeTable::Destroy() {
  for (void* item = list_.First(); item; item = list_.Next()) kernel_->Free(item);
  list_.Destroy();
}

FreeSpaceEntry* FreeTable::First() const { return EntryOf(list_.first); }
FreeSpaceEntry* FreeTable::Last() const { return EntryOf(list_.last); }

FreeSpaceEntry* FreeTable::FirstFit(uint64_t size) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    if (EntryOf(node)->freeSize >= size) return EntryOf(node);
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::RangeAt(uint64_t position, uint64_t size) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    FreeSpaceEntry* range = EntryOf(node);
    uint64_t end = EndOf(range->freeStart, range->freeSize);
    // Testing position <= end first keeps the unsigned subtraction from wrapping. For a range at
    // 100 of size 50, position 120 leaves 30: a size of 30 matches, 31 does not.
    if (range->freeStart <= position && position <= end && end - position >= size) return range;
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::RangeBelow(uint64_t position) const {
  for (ItemNode* node = list_.first; node; node = node->next) {
    FreeSpaceEntry* range = EntryOf(node);
    if (range->freeStart < position && position <= EndOf(range->freeStart, range->freeSize)) return range;
  }
  return nullptr;
}

FreeSpaceEntry* FreeTable::Predecessor(const FreeSpaceEntry* entry) const {
  FreeSpaceEntry* previous = EntryOf(entry->node->previous);
  if (previous && previous->nextFree == entry->recordOffset) return previous;
  // In an undamaged list only the direct neighbour can link here; after damage, any entry might.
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
}

void FreeTable::Remove(FreeSpaceEntry* entry) {
  list_.SetCursor(entry->node);
  list_.RemoveCurrent();
  entry->node = nullptr;
}

}  // namespace nvx::wad
