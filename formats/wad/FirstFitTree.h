#pragma once
// The largest free size over chain positions, so that "the first range in
// chain order with at least n bytes" is found in logarithmic time.
#include <cstdint>
#include <vector>

namespace nvx::wad {

class FirstFitTree {
 public:
  void Clear();
  void Set(int position, uint32_t size);  // Size 0 takes the position out.
  int FindFirst(uint64_t size) const;     // -1 when no position holds that much.

 private:
  void Grow(int position);

  int capacity_ = 0;            // Leaves; a power of two.
  std::vector<uint32_t> tree_;  // Node i holds the larger of its children.
};

}  // namespace nvx::wad
