/*
 * Compares two C strings without regard to case, through strcasecmp.
 */
#include "platform/Text.h"

#include <strings.h>

namespace nvx::platform {

int CompareIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b); }

}  // namespace nvx::platform
