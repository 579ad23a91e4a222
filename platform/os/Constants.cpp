/*
 * Defines the module file suffix and the path separator for this platform.
 */
#include "platform/Os.h"

namespace nvx::platform {
const char* const kModuleSuffix = ".so";
const char kPathSeparator = '/';
}  // namespace nvx::platform
