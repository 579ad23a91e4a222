// nvx-wad: WAD archives from the command line, through the kernel's file system.
#include <cstdlib>
#include <string>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "tools/nvx-wad/WadTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* root = std::getenv("NVX_ROOT");
  std::string rootDir = root ? root : ".";
  nvx::core::InitKernelTable(rootDir.c_str(), (rootDir + "/System/Config").c_str());
  // The file system starts before Print is set, so its start line is not shown.
  if (!nvx::core::StartFileSystem()) {
    std::fprintf(stderr, "nvx-wad: the file system could not be started\n");
    return 1;
  }
  nvx::core::SetPrintService(nvx::wadtool::WadTool::Collect);
  IKernel* kernel = nvx::core::NextTableCopy();
  int code = nvx::wadtool::WadTool(kernel, kernel->GetFileSystem()).Run(args);
  nvx::core::StopFileSystem();
  return code;
}
