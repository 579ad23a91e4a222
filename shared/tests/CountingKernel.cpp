/*
 * Counts allocations and frees while handing them to a base kernel, or to malloc and free where
 * the base has no slot for them.
 */
#include "shared/tests/CountingKernel.h"

#include <cstdlib>

namespace {
// Shared by all instances, because the table slots are functions without an object.
const IKernel* g_base = nullptr;
}

int CountingKernel::allocs = 0;
int CountingKernel::frees = 0;
int CountingKernel::failAfter = -1;

CountingKernel::CountingKernel(const IKernel* base) {
  if (base) table_ = *base;
  g_base = base;
  table_.Alloc = &CountingKernel::Alloc;
  table_.Free = &CountingKernel::Free;
  Reset();
}

CountingKernel::~CountingKernel() { g_base = nullptr; }

void CountingKernel::Reset() {
  allocs = frees = 0;
  failAfter = -1;
}

void* CountingKernel::Alloc(int size) {
  // A positive failAfter of 2 lets two calls succeed, then stays at 0 and refuses.
  if (failAfter == 0) return nullptr;
  if (failAfter > 0) --failAfter;
  ++allocs;
  return g_base && g_base->Alloc ? g_base->Alloc(size) : std::malloc(static_cast<size_t>(size));
}

void CountingKernel::Free(void* block) {
  if (!block) return;
  ++frees;
  if (g_base && g_base->Free) g_base->Free(block); else std::free(block);
}
