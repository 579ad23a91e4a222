// The layout probe as C11 sees the public headers.
#include "shared/tests/LayoutProbeHeaders.h"

#define NVX_PROBE_RECORD(type) {"sizeof " #type, sizeof(type)}, {"alignof " #type, _Alignof(type)},
#define NVX_PROBE_FIELD(type, field) {"offsetof " #type "." #field, offsetof(type, field)},

static const LayoutEntry kEntries[] = {
#include "shared/tests/LayoutProbe.inc"
};

const LayoutEntry* LayoutProbeC(size_t* count) {
  *count = sizeof kEntries / sizeof kEntries[0];
  return kEntries;
}
