#pragma once
// Operating-system services of the platform layer. Errors come back as
// results; nothing here throws. Paths may use "\" or "/" as separator.
#include "platform/Clock.h"
#include "platform/Directory.h"
#include "platform/FileSearch.h"
#include "platform/FileStream.h"
#include "platform/Module.h"
#include "platform/Thread.h"

namespace nvx::platform {
extern const char* const kModuleSuffix;  // Appended where a module file name is built.
extern const char kPathSeparator;
}  // namespace nvx::platform
