// Add/remove pairs on an ItemList with a pool against the same pairs on
// std::list, for a list that stays short (a queue of `population` items).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <list>

#include "shared/IKernel.h"
#include "shared/ItemList.h"

namespace {

constexpr int kPairs = 1000000;

// Adapter for the kernel table, whose sizes are int, so the list under test draws on the same
// malloc heap as std::list does by default.
void* HeapAlloc(int size) { return std::malloc(static_cast<size_t>(size)); }
void HeapFree(void* block) { std::free(block); }

IKernel* Kernel() {
  // Built on the first call and kept for the whole run; Alloc and Free are the entries set here.
  static IKernel table = [] {
    IKernel t{};
    t.Alloc = &HeapAlloc;
    t.Free = &HeapFree;
    return t;
  }();
  return &table;
}

// The items serve only as addresses. Their number is a power of two, so i & 63 wraps: pair 64 uses
// item 0 again.
int gItems[64];

void BM_ItemListPoolPairs(benchmark::State& state) {
  const int population = static_cast<int>(state.range(0));
  ItemList list;
  list.Init(Kernel(), 64);
  for (int i = 0; i < population; ++i) list.Add(&gItems[i]);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      // Add at the end and removal at the front leave the length at population after each pair.
      list.Last();
      list.Add(&gItems[i & 63]);
      list.First();
      list.RemoveCurrent();
    }
    benchmark::DoNotOptimize(list.first);
  }
  list.Destroy();
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_StdListPairs(benchmark::State& state) {
  const int population = static_cast<int>(state.range(0));
  std::list<void*> list;
  for (int i = 0; i < population; ++i) list.push_back(&gItems[i]);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      // Pushing first gives pop_front an element even when population is 0.
      list.push_back(&gItems[i & 63]);
      list.pop_front();
    }
    benchmark::DoNotOptimize(list.front());
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

}  // namespace

BENCHMARK(BM_ItemListPoolPairs)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListPairs)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);
