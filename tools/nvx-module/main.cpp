// nvx-module: checks module files and writes module skeletons.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/nvx-module/ModuleCheck.h"
#include "tools/nvx-module/Skeleton.h"

namespace {

// ModuleToolTests looks for the command lines of this text word for word, so a change to them
// needs the tests changed too.
const char* const kUsage =
    "Usage:\n"
    "  nvx-module check [--root DIR] FILE.so\n"
    "      Loads the module as the kernel would (into a minimal kernel of this\n"
    "      process: kernel table, module loader, file system) and reports the\n"
    "      file, the exports each role needs (program, device, setup component,\n"
    "      archiver), GetInterface's name, version and author, a device's level\n"
    "      and kind, an archiver's extensions. Device Init and program Run are\n"
    "      not called; an archiver is started with Init and stopped with Done.\n"
    "      The root is the system the file lies in (DIR/Programs/FILE.so, ...)\n"
    "      unless --root gives it. Exit 0 when the module is loadable in some\n"
    "      role, 1 with the reason otherwise.\n"
    "  nvx-module new program|device|archiver NAME [DIR]\n"
    "      Writes DIR/NAME/ (DIR defaults to .): CMakeLists.txt using the\n"
    "      installed SDK (find_package(NVX)), NAME.c, and REGISTER.txt with the\n"
    "      configuration line that registers the module.\n"
    "  nvx-module --help\n";

// Hands the code back so that main can return the call itself: help goes to stdout with 0, a
// mistake to stderr with 2.
int Usage(std::FILE* to, int code) {
  std::fputs(kUsage, to);
  return code;
}

// A known command with the wrong arguments: the reason, then the usage.
int Misused(const char* reason) {
  std::fprintf(stderr, "nvx-module: %s\n", reason);
  return Usage(stderr, 2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(stderr, 2);
  // Help is looked for among all the arguments before any command is chosen, so "check --help"
  // prints the usage with 0 and does not take "--help" for a file.
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") return Usage(stdout, 0);
  if (args[0] == "check") {
    std::string root, file;
    // Options and file may come in either order, and a repeated --root keeps the last DIR. A
    // --root with nothing behind it, or a second file, falls through to the refusal.
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--root" && i + 1 < args.size()) {
        root = args[++i];
      } else if (file.empty() && args[i] != "--root") {
        file = args[i];
      } else {
        return Misused("check takes one FILE.so, and --root DIR before it if you like");
      }
    }
    // Reached with no file when check stands alone or has only "--root DIR".
    if (file.empty()) return Misused("check takes one FILE.so, and --root DIR before it if you like");
    const int code = nvx::moduletool::CheckModule(file, root, stdout);
    std::fflush(stdout);
    return code;
  }
  if (args[0] == "new") {
    // The count includes the word "new" itself: 3 without DIR, 4 with it. The kind and the name
    // are left for WriteSkeleton to judge, which answers 1, not 2.
    if (args.size() != 3 && args.size() != 4) return Misused("new takes program|device|archiver, NAME and maybe DIR");
    return nvx::moduletool::WriteSkeleton(args[1], args[2], args.size() == 4 ? args[3] : ".", stdout, stderr);
  }
  std::fprintf(stderr, "nvx-module: unknown command '%s'\n", args[0].c_str());
  return Usage(stderr, 2);
}
