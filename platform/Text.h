#pragma once
// Text comparisons the host system offers.

namespace nvx::platform {
// Negative, zero or positive as a sorts before, with or after b, ASCII
// letters compared ignoring case.
int CompareIgnoringCase(const char* a, const char* b);
}  // namespace nvx::platform
