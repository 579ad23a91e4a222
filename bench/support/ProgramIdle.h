// The CPU a program takes while it stands idle: "nvx PROGRAM" headless in a
// copy of the installation tree, driven by an automation script, from start
// to end. Header-only, for the bench programs.
#pragma once

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace nvx::bench {

// Waits for the child; SIGTERM (the orderly shut-down) when it outlives the limit.
inline int WaitWithLimit(pid_t pid, rusage& usage, std::chrono::seconds limit) {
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

// Runs "nvx program" from a fresh copy of root (made from pattern, a mkdtemp
// template) with script as its automation script, and sets the counters
// cpu_percent_of_one_core, wall_s and exit_code.
inline void MeasureIdleCpu(benchmark::State& state, const char* root, const char* program, std::string pattern,
                           const std::string& script) {
  namespace fs = std::filesystem;
  const std::string base = mkdtemp(pattern.data());
  for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs", "Data"})
    fs::copy(fs::path(root) / entry, fs::path(base) / entry, fs::copy_options::recursive);
  fs::create_directories(base + "/run");
  std::ofstream(base + "/script.txt") << script;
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
      execl((base + "/nvx").c_str(), "nvx", program, nullptr);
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

}  // namespace nvx::bench
