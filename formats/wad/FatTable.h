#pragma once
// The in-memory FAT list in chain order, with a name index and a cursor
// cache so that lookups by name and walks by index stay cheap.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/wad/WadRecords.h"
#include "shared/ItemList.h"

namespace nvx::wad {

class FatTable {
 public:
  void Init(IKernel* kernel);
  void Destroy();  // Frees every entry.

  FatEntry* Find(const char* name) const;  // First in chain order, ignoring case.
  FatEntry* At(uint32_t index);
  FatEntry* Last() const;
  // Entries being written sit in the list where they will be linked, but
  // the chain in the file passes them by; these skip them.
  FatEntry* LinkedLast() const;
  FatEntry* LinkedBefore(const FatEntry* entry) const;
  FatEntry* LinkedAfter(const FatEntry* entry) const;
  // The entry whose NextFat points at the given one; only the nearest linked
  // list neighbour is asked unless the chain was found damaged.
  FatEntry* Predecessor(const FatEntry* entry) const;
  void Append(FatEntry* entry);
  void Remove(FatEntry* entry);  // Unlinks from the list; the caller frees.
  void Rename(FatEntry* entry, const char* newName);
  int Count() const { return list_.Count(); }
  ItemList& List() { return list_; }
  const ItemList& List() const { return list_; }

  bool damaged = false;  // The chain walk at open stopped early.

 private:
  static std::string Key(const char* name);
  void Unindex(FatEntry* entry);
  void Index(FatEntry* entry);
  void BuildIndex() const;

  IKernel* kernel_ = nullptr;
  ItemList list_{};
  // Entries by lower-case name, each vector in chain order (list ids grow
  // along the chain because entries are only ever appended). Built at the
  // first lookup, so opening an archive only reads its chains.
  mutable std::unordered_map<std::string, std::vector<FatEntry*>> byName_;
  mutable bool indexed_ = false;
  ItemNode* cacheNode_ = nullptr;
  uint32_t cacheIndex_ = 0;
};

bool SameName(const char* a, const char* b);

}  // namespace nvx::wad
