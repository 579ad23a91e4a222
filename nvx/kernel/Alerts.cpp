#include "nvx/kernel/Alerts.h"

#include <cstdio>

namespace nvx {

void Alerts::Error(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
}

void Alerts::Emergency(const char* text) {
  std::fprintf(stderr, "NVX Emergency Console Proxy: %s", text);
  std::fflush(stderr);
}

}  // namespace nvx
