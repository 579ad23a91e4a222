// nvx-gallery: a window holding every standard control of the platform and
// buttons that open each dialog; for looking at them and for driving them
// with an automation script.
#include <cstdio>
#include <cstring>

#include "platform/display/DisplayBackend.h"
#include "tools/nvx-gallery/GalleryWindow.h"

namespace {

void Usage() {
  std::puts(
      "Usage: nvx-gallery [--help]\n"
      "Opens the window \"NVX Gallery\" with every standard control and buttons that\n"
      "open a message box, a question, the open-file, save-file and folder dialogs\n"
      "and a dialog box from a template. What happens is written to standard\n"
      "output, one line each (\"clicked OK\", \"selected Bravo\", ...). The program\n"
      "ends when its window is closed.\n"
      "\n"
      "Environment:\n"
      "  NVX_DISPLAY=sdl|headless   where the window is shown\n"
      "  NVX_AUTOMATION=FILE        an automation script to carry out\n"
      "  NVX_AUTOMATION_LOG=FILE    where each step and dialog is logged");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage();
      return 0;
    }
    std::fprintf(stderr, "nvx-gallery: unknown argument '%s' (try --help)\n", argv[i]);
    return 1;
  }
  nvx::gallery::GalleryWindow gallery;
  int code = 1;
  if (gallery.Create()) code = gallery.Run();
  else std::fprintf(stderr, "nvx-gallery: cannot create the window\n");
  nvx::platform::StopDisplay();
  return code;
}
