// libFuzzer entry: any byte string must decode or fail with a message.
#include <cstdlib>

#include "platform/canvas/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nvx::platform::Bitmap out;
  std::string error;
  // A smaller pixel cap keeps each run fast; the checks are the same.
  bool ok = nvx::platform::DecodeBmp(data, size, out, &error, size_t(1) << 20);
  if (ok && out.pixels.size() != size_t(out.width) * size_t(out.height)) std::abort();
  if (!ok && (error.empty() || !out.pixels.empty())) std::abort();
  return 0;
}
