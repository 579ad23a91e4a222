#pragma once
// The editor's sprites, kept sorted by name as its sorted list box keeps
// them: names compared ignoring case, a new entry placed after equal ones.
#include <string>
#include <vector>

#include "formats/kvs/SpriteEntry.h"

namespace nvx::kvs {

// Negative, zero or positive as a sorts before, with or after b, ignoring
// case as the platform's sorted list box does.
int CompareSpriteNames(const std::string& a, const std::string& b);

class SpriteList {
 public:
  // Returns the index the entry landed at.
  size_t Add(const SpriteEntry& entry);
  void RemoveAt(size_t index);
  // A new name moves the entry to its sorted place; returns that index.
  size_t Rename(size_t index, const std::string& name);
  // The first entry whose name equals the given one ignoring case, or -1.
  int Find(const std::string& name) const;
  void Clear() { entries_.clear(); }

  size_t Count() const { return entries_.size(); }
  const SpriteEntry& At(size_t index) const { return entries_[index]; }
  SpriteEntry& At(size_t index) { return entries_[index]; }
  const std::vector<SpriteEntry>& Entries() const { return entries_; }

 private:
  std::vector<SpriteEntry> entries_;
};

}  // namespace nvx::kvs
