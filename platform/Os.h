#pragma once
// Operating-system services of the platform layer. Errors come back as
// results; nothing here throws.

namespace nvx::platform {
extern const char* const kModuleSuffix;  // Appended where a module file name is built.
extern const char kPathSeparator;
}  // namespace nvx::platform
