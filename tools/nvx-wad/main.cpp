// nvx-wad: WAD archives from the command line, through the kernel's file system.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/common/ToolKernel.h"
#include "tools/nvx-wad/WadTool.h"

// Returns the exit code of the one command the arguments give, or 1 when the kernel does not
// start.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* root = std::getenv("NVX_ROOT");
  std::string rootDir = root ? root : ".";
  IKernel* kernel = nvx::tools::StartToolKernel(rootDir, nvx::wadtool::WadTool::Collect);
  if (!kernel) {
    std::fprintf(stderr, "nvx-wad: the file system could not be started\n");
    return 1;
  }
  // The tool is a temporary that ends with this statement, before the kernel it points to is
  // stopped.
  int code = nvx::wadtool::WadTool(kernel, kernel->GetFileSystem()).Run(args);
  nvx::tools::StopToolKernel();
  return code;
}
