/*
 * Brings the kernel up in a fixed order, table, file system, then printing, and returns the table
 * that NextTableCopy gives.
 */
#include "tools/common/ToolKernel.h"

#include "nvx/core/KernelServices.h"

namespace nvx::tools {

IKernel* StartToolKernel(const std::string& root, void (*print)(const char*)) {
  core::InitKernelTable(root.c_str(), (root + "/System/Config").c_str());
  if (!core::StartFileSystem()) return nullptr;
  core::SetPrintService(print);
  return core::NextTableCopy();
}

void StopToolKernel() { core::StopFileSystem(); }

}  // namespace nvx::tools
