#pragma once
// The kernel's own services in the test process: its real kernel table and
// file system, for tests that run a module or a format on them instead of
// on TestKernel. One set per process; a test starts and stops it.
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"

namespace nvx::test {

// Fills the kernel table for the given folders (null: none set) and sends
// its Print to `print` (null: keeps the kernel's own Print).
void StartRealKernel(const char* rootDir, const char* configDir, void (*print)(const char*));
bool StartRealFileSystem();
void StopRealFileSystem();
IKernel* RealKernelTable();  // A fresh copy from the kernel's ring.
IFileSystem* RealFileSystem();
void UnloadRealModules();  // Every module the kernel table loaded.

}  // namespace nvx::test
