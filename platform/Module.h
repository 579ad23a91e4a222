#pragma once
// Loading shared objects by path and looking up their exports.
#include <cstddef>

namespace nvx::platform {
// Loads with every symbol bound at once and kept local; null on failure.
void* OpenModule(const char* path);
void* ModuleSymbol(void* module, const char* name);
bool CloseModule(void* module);
// Whether the file is a shared object of this machine whose every loadable
// segment lies inside the file (OpenModule checks this first); if not, the
// reason goes into the buffer.
bool IsCompleteModuleFile(const char* path, char* reason, size_t capacity);
// The load address of the module whose code or data holds the address, or
// null when no loaded module holds it. Two addresses with the same base lie
// in the same module.
const void* ModuleBaseOf(const void* address);
// Keeps the loaded module that holds the address mapped for the rest of the
// process, whoever closes it; false when no loaded module holds it.
bool KeepModuleOf(const void* address);
// IsCompleteModuleFile, and the section headers lie inside the file too:
// the file was not cut anywhere the system's loader would not notice.
bool IsWholeModuleFile(const char* path, char* reason, size_t capacity);
// Text of the last failure of OpenModule/ModuleSymbol on this thread.
const char* LastModuleError();
}  // namespace nvx::platform
