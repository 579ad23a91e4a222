// nvx-look: makes the installed default look (scheme, sprites, font,
// background, setup buttons, theme tune) in an installation root.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/common/ToolKernel.h"
#include "tools/nvx-look/LookWriter.h"
#include "tools/nvx-look/SetupPicture.h"

namespace {

// Handed to StartToolKernel as its print function, which keeps kernel messages out of standard
// output.
void PrintToStderr(const char* text) { std::fputs(text, stderr); }

void PrintUsage() {
  std::puts(
      "Usage: nvx-look ROOT\n"
      "       nvx-look --setup-picture FILE.png\n"
      "Writes the default look of NVX into the installation root ROOT: the scheme\n"
      "\"NVX Classic\" (Data/KVWindows), its sprites, font, textures and background\n"
      "(Data/Engine), the sprite archive \"Setup\", and the theme tune\n"
      "(Data/Sound/Themes). The same bytes are written on every run.\n"
      "--setup-picture writes the setup group buttons in their three states as a picture.");
}

}  // namespace

// Returns 0 on success, 1 when the work itself failed and 2 when the command line was wrong. The
// forms are tried in order, so --help and --setup-picture are dealt with before an argument can be
// taken for ROOT.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage();
    return 0;
  }
  // Needs neither a root nor a kernel, so it is finished before either is set up.
  if (argc == 3 && std::strcmp(argv[1], "--setup-picture") == 0) {
    std::string error;
    if (nvx::look::WriteSetupPicture(argv[2], &error)) return 0;
    std::fprintf(stderr, "nvx-look: %s\n", error.c_str());
    return 1;
  }
  // Also catches --setup-picture without its file name only when further arguments make the count
  // differ from two; alone it falls to the option check below.
  if (argc != 2) {
    PrintUsage();
    return 2;
  }
  // A mistyped option would otherwise become a root folder of that name.
  if (argv[1][0] == '-') {
    std::fprintf(stderr, "nvx-look: unknown option '%s' (see --help)\n", argv[1]);
    return 2;
  }
  const std::string root = argv[1];
  IKernel* kernel = nvx::tools::StartToolKernel(root, PrintToStderr);
  if (!kernel) {
    std::fprintf(stderr, "nvx-look: the file system could not be started\n");
    return 1;
  }
  std::string error;
  const bool ok = nvx::look::WriteLook(kernel, kernel->GetFileSystem(), root, &error);
  // Stopped before ok is looked at, so the kernel is shut down after a failed write as well; error
  // is a string of main's own and outlives it.
  nvx::tools::StopToolKernel();
  if (!ok) {
    std::fprintf(stderr, "nvx-look: %s\n", error.c_str());
    return 1;
  }
  std::printf("nvx-look: the default look is in %s/Data\n", root.c_str());
  return 0;
}
