#pragma once
// Resources by 16-bit handle: freed handles are given out again, the first
// handle is chosen per table (sprite archives start at 1, since 0 is their
// failure result).
#include <cstdint>
#include <optional>
#include <vector>

namespace nvx::drex {

constexpr int kMaxHandles = 32767;

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(int first) : first_(first) {}

  // -1 when the table is full.
  int Add(T value) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i]) {
        slots_[i] = std::move(value);
        return first_ + int(i);
      }
    }
    if (int(slots_.size()) + first_ > kMaxHandles) return -1;
    slots_.push_back(std::move(value));
    return first_ + int(slots_.size()) - 1;
  }
  T* Get(int handle) {
    size_t i = size_t(handle - first_);
    return handle >= first_ && i < slots_.size() && slots_[i] ? &*slots_[i] : nullptr;
  }
  bool Remove(int handle) {
    T* value = Get(handle);
    if (value) slots_[size_t(handle - first_)].reset();
    return value != nullptr;
  }
  void Clear() { slots_.clear(); }

 private:
  int first_;
  std::vector<std::optional<T>> slots_;
};

}  // namespace nvx::drex
