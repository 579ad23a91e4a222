#pragma once
// TableRing<Table>: the ring of ten copies in which a giver (the kernel, the
// device manager, the program handler, an archiver) hands out its table.
// Each Next() gives the following copy, so a caller that writes into its
// copy spoils only that one. Next() takes no lock and is safe from any
// thread. Copies may be read by other threads while a later start-up stage
// fills more slots of the master, so Refresh writes only the slots that
// differ, each as one aligned word.
//
//   TableRing<IKernel> ring;
//   ring.Fill(master);           // once the master is filled
//   IKernel* copy = ring.Next(); // for each caller
#include <atomic>
#include <cstddef>

template <typename Table, int Size = 10>
class TableRing {
  using Slot = void (*)();
  static_assert(sizeof(Table) % sizeof(Slot) == 0, "a table holds only function pointers");
  static constexpr size_t kSlots = sizeof(Table) / sizeof(Slot);

 public:
  static constexpr int kSize = Size;

  // Makes every copy equal to master and starts again at the first copy.
  void Fill(const Table& master) {
    Refresh(master);
    next_.store(0, std::memory_order_relaxed);
  }

  // Brings every copy to master's slots.
  void Refresh(const Table& master) {
    auto* from = reinterpret_cast<const Slot*>(&master);
    for (Table& copy : copies_) {
      auto* slots = reinterpret_cast<Slot*>(&copy);
      for (size_t i = 0; i < kSlots; ++i) {
        std::atomic_ref<Slot> slot(slots[i]);
        if (slot.load(std::memory_order_relaxed) != from[i]) slot.store(from[i], std::memory_order_release);
      }
    }
  }

  Table* Next() {
    int index = next_.load(std::memory_order_relaxed);
    while (!next_.compare_exchange_weak(index, (index + 1) % Size, std::memory_order_relaxed)) {
    }
    return &copies_[index];
  }

 private:
  alignas(std::atomic_ref<Slot>::required_alignment) Table copies_[Size]{};
  std::atomic<int> next_{0};
};
