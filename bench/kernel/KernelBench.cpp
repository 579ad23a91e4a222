// Whole-process time of "nvx Server" and printing from eight threads.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "nvx/console/Console.h"
#include "nvx/core/KernelServices.h"

namespace fs = std::filesystem;

namespace {

// A copy of the installation tree, made once.
const std::string& Tree() {
  // The array is writable because mkdtemp replaces the X characters in place with the folder's
  // unique name.
  static std::string root = [] {
    char pattern[] = "/tmp/nvx-kernel-bench-XXXXXX";
    std::string base = mkdtemp(pattern);
    for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs"})
      fs::copy(fs::path(NVX_BENCH_ROOT) / entry, fs::path(base) / entry, fs::copy_options::recursive);
    fs::create_directories(base + "/run");
    fs::permissions(base + "/run", fs::perms::owner_all);  // A runtime folder must be private.
    // Static, so that the exit handler can reach it without a capture. It is constructed before
    // the handler is registered, so it is destroyed only after the handler has run.
    static std::string removeAtExit = base;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removeAtExit, ignored);
    });
    return base;
  }();
  return root;
}

int RunServer() {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("XDG_RUNTIME_DIR", (Tree() + "/run").c_str(), 1);
    setenv("NVX_DISPLAY", "headless", 1);
    std::string exe = Tree() + "/nvx";
    execl(exe.c_str(), exe.c_str(), "Server", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers, which in this child would
    // delete the tree the parent still uses.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which the caller treats as a failure like any nonzero exit
  // code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess(benchmark::State& state) {
  // Makes the copy before the timed loop, and in the parent, so that the forked child finds it
  // ready.
  Tree();
  for (auto _ : state) {
    if (RunServer() != 0) state.SkipWithError("nvx Server did not end with 0");
  }
}
// Each repetition is one whole process run. Real time is used because the work happens in the
// child, outside this process's CPU time.
BENCHMARK(ServerProcess)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void EightThreadsPrint(benchmark::State& state) {
  // The kernel services are set up in the first repetition only; later ones reuse them.
  static bool ready = [] {
    nvx::core::InitKernelTable(Tree().c_str(), (Tree() + "/System/Config").c_str());
    nvx::core::StartFileSystem();
    nvx::core::FileSystemTable()->ChangeDir(Tree().c_str());
    nvx::Console::Instance().Create(nvx::core::NextTableCopy(), nvx::core::MasterTable());
    nvx::core::RefreshRing();
    return true;
  }();
  (void)ready;
  nvx::Console& console = nvx::Console::Instance();
  FILE* mirror = std::fopen("/dev/null", "w");
  console.SetMirror(mirror);  // Stands for the terminal.
  for (auto _ : state) {
    console.RestartLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++) {
      // The thread number is captured by value, since the loop changes t while the thread may
      // still be starting.
      threads.emplace_back([t] {
        IKernel* kernel = nvx::core::NextTableCopy();
        // Eight threads with 10,000 lines each make 80,000 Print calls per iteration.
        for (int i = 0; i < 10000; i++) {
          std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
          kernel->Print(line.c_str());
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    console.RestartLog();
  }
  // Detaches the mirror before the file is closed, so the console does not keep a closed stream.
  console.SetMirror(nullptr);
  std::fclose(mirror);
}
BENCHMARK(EightThreadsPrint)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
