// "nvx Setup" headless for five seconds of wall time with the engine's frame
// pacing on, the setup desktop open and nothing touched: the whole
// process's CPU time over that time. ESC leaves the dialog, which ends the
// program and with it the kernel.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Waits for the child; SIGTERM (the orderly shut-down) when it outlives the limit.
int WaitWithLimit(pid_t pid, rusage& usage, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGTERM);
      wait4(pid, &status, 0, &usage);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_IdleCpuOfSetup(benchmark::State& state) {
  char pattern[] = "/tmp/nvx-setup-bench-XXXXXX";
  const std::string base = mkdtemp(pattern);
  for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs", "Data"})
    fs::copy(fs::path(NVX_BENCH_ROOT) / entry, fs::path(base) / entry, fs::copy_options::recursive);
  fs::create_directories(base + "/run");
  std::ofstream(base + "/script.txt") << "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 10 20000\n"
                                         "sleep 5000\nkey-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";
  double cpuPercent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("NVX_DISPLAY", "headless", 1);
      setenv("NVX_AUDIO", "none", 1);
      setenv("XDG_RUNTIME_DIR", (base + "/run").c_str(), 1);
      setenv("NVX_AUTOMATION", (base + "/script.txt").c_str(), 1);
      if (!freopen("/dev/null", "w", stdout)) _exit(126);
      execl((base + "/nvx").c_str(), "nvx", "Setup", nullptr);
      _exit(127);
    }
    rusage usage{};
    const int code = WaitWithLimit(pid, usage, std::chrono::seconds(30));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cpuPercent = 100.0 * cpu / wall;
    state.counters["wall_s"] = wall;
    state.counters["exit_code"] = code;
  }
  state.counters["cpu_percent_of_one_core"] = cpuPercent;
  std::error_code ignored;
  fs::remove_all(base, ignored);
}
BENCHMARK(BM_IdleCpuOfSetup)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
