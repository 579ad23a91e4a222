#pragma once
// What the built-in classes share about their class data: allocation with
// the kernel's Alloc, the redraw mark that QueryRedraw hands over once, and
// the zero margins of classes without a non-client band, and the shade of
// a disabled object.
#include "KVWindows/classes/WidgetSupport.h"

namespace nvx::kvwindows {

// Not cleared: the class's Create initialises the block.
template <typename Data>
void* AllocateClassData() {
  return KernelAlloc(sizeof(Data));
}

inline void FreeClassData(void* classData) { KernelFree(classData); }

// The mark, which is cleared.
inline int32_t TakeRedrawMark(int16_t& mark) {
  int32_t was = mark;
  mark = 0;
  return was;
}

inline void NoMargins(GuiMargins* margins, void*) { *margins = {0, 0, 0, 0}; }

// The half-transparent black over an object drawn without GF_ENABLED.
inline void DrawDisabledShade(const DrawInfo* d) {
  if (!(d->flags & GF_ENABLED)) FillRect({0, 0, 0, 0.5f}, d->screenRect);
}

}  // namespace nvx::kvwindows
