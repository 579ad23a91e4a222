// The kernel executable: the first start becomes the kernel, a second one
// hands its argument to the running kernel through the kernel pipe.
#include <cstdio>
#include <cstring>
#include <string>

#include "nvx/console/Console.h"
#include "nvx/console/ConsoleWindow.h"
#include "nvx/console/StdinReader.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/Alerts.h"
#include "nvx/kernel/Kernel.h"
#include "nvx/kernel/Wakeup.h"
#include "nvx/pipe/KernelElection.h"
#include "nvx/pipe/KernelPipe.h"
#include "nvx/pipe/OfferedEntries.h"
#include "nvx/programs/ProgramHandlerWindow.h"
#include "platform/Os.h"
#include "platform/display/DisplayBackend.h"
#include "platform/StopSignals.h"

namespace {

// The 10 seconds here repeat KernelElection::kWaitForKernelMs, so the two have to change together.
constexpr const char* kUsage =
    "Usage: nvx [PROGRAM-ENTRY]\n"
    "Starts the NVX kernel from the folder of this executable. PROGRAM-ENTRY names an\n"
    "entry of folder Programs of Programs.ini: that program is started, and the kernel\n"
    "ends when no program is loaded any more. When a kernel is running already, the\n"
    "entry is handed to it and this process ends (exit code 1 when that kernel has no\n"
    "such entry or cannot start it, or when none lets it in within 10 seconds).\n"
    "Lines on standard input are console commands; printed lines go to standard output.\n"
    "SIGINT (Ctrl+C), SIGTERM and SIGHUP shut the kernel down in order; a second one ends\n"
    "the wait for programs that do not close.\n";

// Joins everything after the program name with single spaces: nvx Foo Bar gives "Foo Bar". Without
// arguments the result is empty, which RunKernel passes on as null and a forwarding start sends as
// a request of length 0.
std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; i++) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

// The folder part of a program path: "/" for one at the top, "" when it names no folder.
std::string FolderOf(const std::string& path) {
  // Cuts at the last slash: /opt/nvx/nvx gives /opt/nvx, /nvx gives /, and a bare nvx gives an
  // empty text, which leaves the current directory as it is.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The executable's folder becomes the current directory, and so the root.
void EnterExecutableFolder(const char* argv0) {
  char path[4096];
  // When the system cannot name the executable, argv[0] stands in, cut to 4095 characters. It may
  // be relative to the starting directory, so this has to run before anything changes that
  // directory.
  if (!nvx::platform::ExecutablePath(path, sizeof path)) std::snprintf(path, sizeof path, "%s", argv0);
  std::string folder = FolderOf(path);
  if (!folder.empty()) nvx::platform::ChangeDirectory(folder.c_str());
}

// One line for the second start: what became of its entry.
void ReportForwarding(const std::string& argument, const nvx::KernelElection& election,
                      nvx::KernelElection::Outcome outcome) {
  const nvx::KernelPipe::Forwarding& forwarding = election.Forwarding();
  // EncodeRequest puts a length byte in front and cuts the text at 255 bytes; dropping that byte
  // leaves what a request carries, so for a 300-byte argument the messages show its first 255
  // bytes.
  std::string sent = nvx::KernelPipe::EncodeRequest(argument).substr(1);
  std::string where = forwarding.root.empty() ? "" : " in " + forwarding.root;
  switch (outcome) {
    case nvx::KernelElection::Outcome::HandedOver:
      // An empty entry counts as handed over once the kernel replies, because a plain second start
      // asks for nothing to be started.
      if (sent.empty()) std::printf("<kernel> A kernel runs already%s; nothing to hand over.\n", where.c_str());
      else std::printf("<kernel> Handed '%s' to the running kernel%s.\n", sent.c_str(), where.c_str());
      return;
    case nvx::KernelElection::Outcome::NotOffered:
      std::fprintf(stderr,
                   "<kernel> Can't find the program '%s' in folder Programs of '%s'; nothing was handed to the "
                   "running kernel%s.\n",
                   nvx::OfferedEntries::EntryName(sent).c_str(), forwarding.programsIni.c_str(), where.c_str());
      return;
    case nvx::KernelElection::Outcome::Refused:
      std::fprintf(stderr,
                   "<kernel> The running kernel%s could not start '%s' (its console says why); nothing was "
                   "started.\n",
                   where.c_str(), sent.c_str());
      return;
    default:
      // Of the outcomes main passes in, NoAnswer is the one left for this branch.
      std::fprintf(stderr,
                   "<kernel> No kernel let this start in within %d seconds (one is starting up or shutting down "
                   "and holds '%s'); '%s' was not handed over.\n",
                   nvx::KernelElection::kWaitForKernelMs / 1000,
                   nvx::KernelPipe::LockPath(election.SocketPath()).c_str(), sent.c_str());
  }
}

// The line after a pipe message box: where the socket was to be, and why not.
void ReportPipeFailure(const nvx::KernelPipe& pipe) {
  // The path stays empty when no folder was found, and it is set when binding the socket in that
  // folder failed.
  if (pipe.Path().empty())
    std::fprintf(stderr, "<kernel> Kernel pipe: no private folder for it (%s)\n", pipe.Failure().c_str());
  else std::fprintf(stderr, "<kernel> Kernel pipe '%s': %s\n", pipe.Path().c_str(), pipe.Failure().c_str());
}

int RunKernel(const std::string& argument) {
  // From here on interrupt, terminate and hang-up shut the kernel down in order.
  nvx::platform::WatchStopSignals(nvx::WakeMainLoop);
  // The kernel singleton gets plain pointers to this pipe and to the two windows below, all locals
  // of this function, so ShutDown has to run before they go out of scope.
  nvx::KernelPipe pipe;
  switch (pipe.CreateServer()) {
    case nvx::KernelPipe::CreateResult::NoSafePlace:
      nvx::Alerts::Error("FAULT", "Unable to establish Security Attributes for Pipe!");
      ReportPipeFailure(pipe);
      return 1;
    case nvx::KernelPipe::CreateResult::Failed:
      nvx::Alerts::Error("FEHLER", "Kann Pipe nicht erstellen!");
      ReportPipeFailure(pipe);
      return 1;
    case nvx::KernelPipe::CreateResult::Created: break;
  }
  nvx::Console& console = nvx::Console::Instance();
  console.SetMirror(stdout);
  console.SetEmergency(nvx::Alerts::Emergency);
  nvx::Kernel& kernel = nvx::Kernel::Instance();
  kernel.SetPipe(&pipe);
  nvx::ConsoleWindow consoleWindow(nvx::core::MasterTable());
  nvx::ProgramHandlerWindow programWindow(nvx::core::MasterTable(), &consoleWindow);
  kernel.SetWindows(&consoleWindow, &programWindow);
  bool started = kernel.StartUp(argument.empty() ? nullptr : argument.c_str());
  // Console commands from standard input are read once start-up has succeeded; MainLoop then keeps
  // this thread until the kernel is to end.
  if (started) {
    nvx::StdinReader::Start(nvx::core::MasterTable());
    kernel.MainLoop();
  } else if (!nvx::Kernel::StopSignalled()) {
    // A start-up that fails after a stop signal was asked to end, so it shows no alert and, below,
    // counts as exit code 0.
    nvx::Alerts::Error("ERROR",
                       "NVX could not start up!\nLook at the log-window or read the log-file to look for reasons!");
  }
  kernel.ShutDown();
  return started || nvx::Kernel::StopSignalled() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before the election, so asking for help never contacts a running kernel. It has to be
  // the sole argument: nvx --help Foo is taken as the entry "--help Foo".
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Comes ahead of the election, which may write to a socket whose other end has closed.
  nvx::platform::IgnoreBrokenPipes();
  EnterExecutableFolder(argv[0]);
  std::string argument = ArgumentText(argc, argv);
  // Lives in main's scope because its lock is what keeps other starts from becoming the kernel
  // while RunKernel works.
  nvx::KernelElection election;
  nvx::KernelElection::Outcome outcome = election.Run(argument);
  switch (outcome) {
    case nvx::KernelElection::Outcome::Kernel: break;
    case nvx::KernelElection::Outcome::HandedOver: ReportForwarding(argument, election, outcome); return 0;
    case nvx::KernelElection::Outcome::NotOffered:
    case nvx::KernelElection::Outcome::Refused:
    case nvx::KernelElection::Outcome::NoAnswer: ReportForwarding(argument, election, outcome); return 1;
    case nvx::KernelElection::Outcome::NoSafePlace:
      nvx::Alerts::Error("FAULT", "Unable to establish Security Attributes for Pipe!");
      std::fprintf(stderr, "<kernel> Kernel pipe: no private folder for it (%s)\n", election.Failure().c_str());
      return 1;
    case nvx::KernelElection::Outcome::LockFailed:
      nvx::Alerts::Error("FEHLER", "Kann Pipe nicht erstellen!");
      std::fprintf(stderr, "<kernel> Kernel pipe lock %s\n", election.Failure().c_str());
      return 1;
  }
  // The lock stays with this process, the kernel, until it ends.
  int code = RunKernel(argument);
  nvx::platform::StopDisplay();  // the kernel's windows are gone
  return code;
}
