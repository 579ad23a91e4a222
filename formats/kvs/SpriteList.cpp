#include "formats/kvs/SpriteList.h"

#include <algorithm>

#include "shared/TextCompare.h"

namespace nvx::kvs {

// The same rule as the sorted list box of the editor's window.
int CompareSpriteNames(const std::string& a, const std::string& b) { return CompareIgnoringCase(a.c_str(), b.c_str()); }

size_t SpriteList::Add(const SpriteEntry& entry) {
  const std::string name = entry.Name();
  auto at = std::upper_bound(entries_.begin(), entries_.end(), name, [](const std::string& n, const SpriteEntry& e) {
    return CompareSpriteNames(n, e.Name()) < 0;
  });
  // The insertion may move the entries, so begin() is read after it.
  auto inserted = entries_.insert(at, entry);
  return size_t(inserted - entries_.begin());
}

void SpriteList::RemoveAt(size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

size_t SpriteList::Rename(size_t index, const std::string& name) {
  if (index >= entries_.size()) return index;
  SpriteEntry entry = entries_[index];
  entry.SetName(name);
  RemoveAt(index);
  return Add(entry);
}

int SpriteList::Find(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (CompareSpriteNames(entries_[i].Name(), name) == 0) return int(i);
  return -1;
}

}  // namespace nvx::kvs
