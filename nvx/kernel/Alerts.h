#pragma once
// Message boxes of the kernel itself: the emergency console and the
// start-up and pipe failures.

namespace nvx {

class Alerts {
 public:
  static void Error(const char* caption, const char* text);  // error icon, no owner
  static void Emergency(const char* text);                   // "NVX Emergency Console Proxy", OK
};

}  // namespace nvx
