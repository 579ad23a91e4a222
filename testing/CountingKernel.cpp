/*
 * Puts counting Alloc and Free slots into a copy of a base table and passes the calls on to the
 * base, or to malloc and free. Counts and base pointer are shared by all instances, so use one at
 * a time.
 */
#include "testing/CountingKernel.h"

#include <cstdlib>

namespace nvx::test {

namespace {
const IKernel* gBase = nullptr;
}

int CountingKernel::allocs = 0;
int CountingKernel::frees = 0;
int CountingKernel::failAfter = -1;

CountingKernel::CountingKernel(const IKernel* base) {
  if (base) table_ = *base;
  gBase = base;
  table_.Alloc = &CountingKernel::Alloc;
  table_.Free = &CountingKernel::Free;
  Reset();
}

CountingKernel::~CountingKernel() { gBase = nullptr; }

void CountingKernel::Reset() {
  allocs = frees = 0;
  failAfter = -1;
}

void* CountingKernel::Alloc(int size) {
  // A refused call is not counted: with failAfter at 2, two calls pass and the third gives null.
  if (failAfter == 0) return nullptr;
  if (failAfter > 0) --failAfter;
  ++allocs;
  return gBase && gBase->Alloc ? gBase->Alloc(size) : std::malloc(static_cast<size_t>(size));
}

void CountingKernel::Free(void* block) {
  if (!block) return;
  ++frees;
  if (gBase && gBase->Free) gBase->Free(block);
  else std::free(block);
}

}  // namespace nvx::test
