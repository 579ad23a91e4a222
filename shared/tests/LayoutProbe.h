#pragma once
// One measurement of the layout probe: "sizeof X", "alignof X" or
// "offsetof X.field" with its value, as the compiling language sees it.
#include <stddef.h>

#include "shared/Types.h"

typedef struct LayoutEntry {
  const char* what;
  size_t value;
} LayoutEntry;

NVX_C_BEGIN
// The measurements of each language, in the order of LayoutProbe.inc.
const LayoutEntry* LayoutProbeC(size_t* count);
const LayoutEntry* LayoutProbeCxx(size_t* count);
// 0, or the number of the first step of the C item list journey that failed.
int ItemListCJourney(void);
NVX_C_END
