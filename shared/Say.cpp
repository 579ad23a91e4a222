/*
 * Formats a message in two passes, one to measure and one to write, then prints it.
 */
#include "shared/Say.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace nvx {

void Say(IKernel* kernel, const char* format, ...) {
  if (!kernel || !kernel->Print) return;
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so the second pass needs its own.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    va_end(args);
    return;
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.pop_back();
  kernel->Print(text.c_str());
}

}  // namespace nvx
