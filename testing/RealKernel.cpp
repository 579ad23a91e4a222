/*
 * Forwards each call to nvx::core, so a test can reach the real kernel table, file system and
 * module unloading without including the core header itself.
 */
#include "testing/RealKernel.h"

#include "nvx/core/KernelServices.h"

namespace nvx::test {

void StartRealKernel(const char* rootDir, const char* configDir, void (*print)(const char*)) {
  core::InitKernelTable(rootDir, configDir);
  if (print) core::SetPrintService(print);
}

bool StartRealFileSystem() { return core::StartFileSystem(); }
void StopRealFileSystem() { core::StopFileSystem(); }
IKernel* RealKernelTable() { return core::NextTableCopy(); }
IFileSystem* RealFileSystem() { return core::FileSystemTable(); }
void UnloadRealModules() { core::UnloadAllModules(); }

}  // namespace nvx::test
