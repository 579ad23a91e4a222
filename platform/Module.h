#pragma once
// Loading shared objects by path and looking up their exports.

namespace nvx::platform {
// Loads with every symbol bound at once and kept local; null on failure.
void* OpenModule(const char* path);
void* ModuleSymbol(void* module, const char* name);
bool CloseModule(void* module);
// Text of the last failure of OpenModule/ModuleSymbol on this thread.
const char* LastModuleError();
}  // namespace nvx::platform
