// Whole-process time of a kernel with its program handler window (headless)
// whose "Programs.ini" lists 1,000 to 20,000 entries, started and told to
// shut down at once. The time should grow linearly with the entries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A copy of the installation tree, made once and removed at exit.
const std::string& Tree() {
  static std::string root = [] {
    char pattern[] = "/tmp/nvx-programs-bench-XXXXXX";
    std::string base = mkdtemp(pattern);
    for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs"})
      fs::copy(fs::path(NVX_BENCH_ROOT) / entry, fs::path(base) / entry, fs::copy_options::recursive);
    fs::create_directories(base + "/run");
    fs::permissions(base + "/run", fs::perms::owner_all);
    static std::string removeAtExit = base;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removeAtExit, ignored);
    });
    return base;
  }();
  return root;
}

void WriteProgramsIni(int entries) {
  std::ofstream out(Tree() + "/System/Config/Programs.ini", std::ios::binary);
  out << "[Programs]\r\n";
  for (int i = 0; i < entries; ++i) out << "Entry" << i << " = \"Server\"\r\n";
  out << "\r\n[General]\r\nProgTimeOut = \"2500\"\r\n";
}

// Runs the kernel without a start command; its console reads "shutdown".
int RunKernel() {
  int input[2];
  if (pipe(input) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(input[0], 0);
    dup2(null, 1);
    dup2(null, 2);
    close(input[1]);
    setenv("XDG_RUNTIME_DIR", (Tree() + "/run").c_str(), 1);
    setenv("NVX_DISPLAY", "headless", 1);
    std::string exe = Tree() + "/nvx";
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  const char command[] = "shutdown\n";
  bool sent = write(input[1], command, sizeof command - 1) == static_cast<ssize_t>(sizeof command - 1);
  close(input[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return sent && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProgramHandlerWindowStartAndStop(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  WriteProgramsIni(entries);
  for (auto _ : state) {
    if (RunKernel() != 0) state.SkipWithError("the kernel did not end with 0");
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(ProgramHandlerWindowStartAndStop)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
