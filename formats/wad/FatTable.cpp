/*
 * Keeps the FAT entries of an open archive in a list and finds them by name, by index or by chain
 * neighbour. The first Find builds the name index; from then on Append, Remove and Rename keep it
 * in step. Append and Remove also drop the cursor that At continues from, so it cannot point to an
 * unlinked node. Init has to run before the other calls, and entries still listed are freed by
 * Destroy.
 */
#include "formats/wad/FatTable.h"

#include <algorithm>
#include <cstring>

#include "shared/IKernel.h"

namespace nvx::wad {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  // True only when both names end together: "ab" against "abc" stops at a zero byte against 'c'
  // and fails.
  return *a == *b;
}

std::string FatTable::Key(const char* name) {
  std::string key(name);
  for (char& c : key) c = Lower(c);
  return key;
}

void FatTable::Init(IKernel* kernel) {
  kernel_ = kernel;
  list_.Init(kernel, 0);
  byName_.clear();
  indexed_ = false;
  cacheNode_ = nullptr;
  damaged = false;
}

void FatTable::Destroy() {
  for (void* item = list_.First(); item; item = list_.Next()) kernel_->Free(item);
  list_.Destroy();
  byName_.clear();
  indexed_ = false;
  cacheNode_ = nullptr;
}

void FatTable::BuildIndex() const {
  byName_.reserve(static_cast<size_t>(list_.Count()));
  for (ItemNode* node = list_.first; node; node = node->next) {
    auto* entry = static_cast<FatEntry*>(node->item);
    // The list is walked in chain order, so each vector comes out sorted by list id, as Index
    // expects.
    byName_[Key(entry->name)].push_back(entry);
  }
  indexed_ = true;
}

FatEntry* FatTable::Find(const char* name) const {
  if (!indexed_) BuildIndex();
  auto found = byName_.find(Key(name));
  return found == byName_.end() || found->second.empty() ? nullptr : found->second.front();
}

FatEntry* FatTable::At(uint32_t index) {
  // The next index costs one step and the same index none; others walk from the head. After At(4),
  // At(5) moves one node on, while At(3) takes three steps from the first. Running off the end
  // leaves a null node, so the call after that starts over.
  if (cacheNode_ && index == cacheIndex_ + 1) {
    cacheNode_ = cacheNode_->next;
    cacheIndex_ = index;
  } else if (!cacheNode_ || index != cacheIndex_) {
    cacheNode_ = list_.first;
    for (cacheIndex_ = 0; cacheNode_ && cacheIndex_ < index; ++cacheIndex_) cacheNode_ = cacheNode_->next;
  }
  return cacheNode_ ? static_cast<FatEntry*>(cacheNode_->item) : nullptr;
}

FatEntry* FatTable::Last() const { return list_.last ? static_cast<FatEntry*>(list_.last->item) : nullptr; }

namespace {

FatEntry* LinkedFrom(ItemNode* node, bool forward) {
  for (; node; node = forward ? node->next : node->previous) {
    auto* entry = static_cast<FatEntry*>(node->item);
    if (!entry->pending) return entry;
  }
  return nullptr;
}

}  // namespace

FatEntry* FatTable::LinkedLast() const { return LinkedFrom(list_.last, false); }
FatEntry* FatTable::LinkedBefore(const FatEntry* entry) const { return LinkedFrom(entry->node->previous, false); }
FatEntry* FatTable::LinkedAfter(const FatEntry* entry) const { return LinkedFrom(entry->node->next, true); }

FatEntry* FatTable::Predecessor(const FatEntry* entry) const {
  FatEntry* previous = LinkedBefore(entry);
  if (previous && previous->nextFat == entry->entryOffset) return previous;
  if (!damaged) return nullptr;
  for (ItemNode* node = list_.first; node; node = node->next) {
    auto* other = static_cast<FatEntry*>(node->item);
    if (other != entry && !other->pending && other->nextFat == entry->entryOffset) return other;
  }
  return nullptr;
}

void FatTable::Append(FatEntry* entry) {
  list_.Last();
  entry->listId = list_.Add(entry);
  entry->node = list_.GetCursor();
  Index(entry);
  cacheNode_ = nullptr;
}

void FatTable::Remove(FatEntry* entry) {
  Unindex(entry);
  list_.SetCursor(entry->node);
  list_.RemoveCurrent();
  entry->node = nullptr;
  cacheNode_ = nullptr;
}

void FatTable::Rename(FatEntry* entry, const char* newName) {
  // The old name is the key to the entry's vector, so this has to come before the name changes.
  Unindex(entry);
  std::memset(entry->name, 0, sizeof entry->name);
  std::strncpy(entry->name, newName, kMaxNameLength);
  Index(entry);
}

void FatTable::Index(FatEntry* entry) {
  if (!indexed_) return;
  std::vector<FatEntry*>& same = byName_[Key(entry->name)];
  // A renamed entry may be older than its new namesakes: id 5 goes between 2 and 9, so the front
  // that Find returns stays the first in the chain.
  auto later = std::upper_bound(same.begin(), same.end(), entry,
                                [](const FatEntry* a, const FatEntry* b) { return a->listId < b->listId; });
  same.insert(later, entry);
}

void FatTable::Unindex(FatEntry* entry) {
  if (!indexed_) return;
  auto found = byName_.find(Key(entry->name));
  if (found == byName_.end()) return;
  std::vector<FatEntry*>& same = found->second;
  same.erase(std::remove(same.begin(), same.end(), entry), same.end());
  if (same.empty()) byName_.erase(found);
}

}  // namespace nvx::wad
