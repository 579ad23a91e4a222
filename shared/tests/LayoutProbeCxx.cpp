// The layout probe as C++ sees the public headers.
#include "shared/tests/LayoutProbeHeaders.h"

#define NVX_PROBE_RECORD(type) {"sizeof " #type, sizeof(type)}, {"alignof " #type, alignof(type)},
#define NVX_PROBE_FIELD(type, field) {"offsetof " #type "." #field, offsetof(type, field)},

namespace {
const LayoutEntry kEntries[] = {
#include "shared/tests/LayoutProbe.inc"
};
}  // namespace

const LayoutEntry* LayoutProbeCxx(size_t* count) {
  *count = sizeof kEntries / sizeof kEntries[0];
  return kEntries;
}
