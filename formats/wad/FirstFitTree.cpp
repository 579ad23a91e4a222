/*
 * Keeps sizes in the leaves of a maximum tree stored as an array: node 1 is the root and position
 * p sits at capacity_ + p. Set refreshes the nodes above a leaf, and FindFirst descends by them.
 */
#include "formats/wad/FirstFitTree.h"

#include <algorithm>

namespace nvx::wad {

void FirstFitTree::Clear() {
  capacity_ = 0;
  tree_.clear();
}

void FirstFitTree::Grow(int position) {
  int capacity = capacity_ ? capacity_ : 64;
  while (capacity <= position) capacity *= 2;
  std::vector<uint32_t> tree(2 * static_cast<size_t>(capacity), 0);
  for (int i = 0; i < capacity_; ++i) tree[capacity + i] = tree_[capacity_ + i];
  for (int node = capacity - 1; node >= 1; --node) tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
  capacity_ = capacity;
  tree_.swap(tree);
}

void FirstFitTree::Set(int position, uint32_t size) {
  if (position >= capacity_) Grow(position);
  size_t node = static_cast<size_t>(capacity_ + position);
  tree_[node] = size;
  for (node /= 2; node >= 1; node /= 2) tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
}

int FirstFitTree::FindFirst(uint64_t size) const {
  if (capacity_ == 0 || tree_[1] < size) return -1;
  // Going left whenever the left half holds enough yields the lowest position: sizes 5, 9, 9 and a
  // request for 8 give 1.
  size_t node = 1;
  while (node < static_cast<size_t>(capacity_)) node = tree_[2 * node] >= size ? 2 * node : 2 * node + 1;
  return static_cast<int>(node) - capacity_;
}

}  // namespace nvx::wad
