// What a screen at rest costs, measured from outside on the installed
// system: for each GUI program, the whole process's CPU time (from /proc)
// over windows of five seconds once it has shown its first frames and
// nobody touches anything; the time from the start to the first frame the
// automation sees; and the wall time of "nvx Server" (the whole system up
// and down) beside "nvx --help". A bench program, not a test: it prints
// figures and judges nothing.
//
// Usage: rest_cost_bench [--root DIR] [--base DIR] [--display headless|sdl]
//                        [--windows N] [--runs N] [PROGRAM...]
// The root defaults to the build's installation tree; programs default to
// GuiDemo Setup EngineDemo. With --display sdl run it under xvfb-run. With
// --base, "Server" is also timed on that other installation (an earlier
// build), the runs of both interleaved, so before and after share one run.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  std::string root = NVX_BENCH_ROOT;
  std::string base;
  std::string display = "headless";
  int windows = 3;
  int runs = 5;
  std::vector<std::string> programs;
};

// A private copy of the installation, so the runs never write into it and
// never meet another kernel through the kernel socket.
struct Scratch {
  std::string base;
  explicit Scratch(const std::string& root) {
    char pattern[] = "/tmp/nvx-rest-bench-XXXXXX";
    base = mkdtemp(pattern);
    for (const char* entry : {"nvx", "lib", "NVX.ini", "System", "Programs", "Data"})
      if (fs::exists(fs::path(root) / entry))
        fs::copy(fs::path(root) / entry, fs::path(base) / entry, fs::copy_options::recursive);
    fs::create_directories(base + "/run");
    fs::permissions(base + "/run", fs::perms::owner_all, fs::perm_options::replace);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
};

pid_t Start(const Scratch& s, const Options& o, const std::vector<std::string>& args, const std::string& script) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("NVX_DISPLAY", o.display.c_str(), 1);
  setenv("NVX_AUDIO", "none", 1);
  setenv("XDG_RUNTIME_DIR", (s.base + "/run").c_str(), 1);
  setenv("TMPDIR", (s.base + "/run").c_str(), 1);
  if (script.empty()) unsetenv("NVX_AUTOMATION");
  else setenv("NVX_AUTOMATION", script.c_str(), 1);
  if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
  std::vector<char*> argv;
  const std::string exe = s.base + "/nvx";
  argv.push_back(const_cast<char*>("nvx"));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

// Waits for the child; SIGTERM, then SIGKILL, when it outlives the limit.
// *cpuMs (may be null) gets the CPU time the child used.
int Finish(pid_t pid, std::chrono::seconds limit, double* cpuMs = nullptr) {
  const auto until = Clock::now() + limit;
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() > until) {
      kill(pid, SIGTERM);
      std::this_thread::sleep_for(std::chrono::seconds(2));
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (cpuMs)
    *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CPU time of every thread of the process, in seconds, from the scheduler's
// nanosecond counts (threads that already ended are in the process's stat
// ticks instead, which are too coarse for a process at rest).
double ProcessCpu(pid_t pid) {
  double seconds = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) seconds += ns / 1e9;
  }
  return seconds;
}

bool WaitForFile(const std::string& path, pid_t pid, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (!fs::exists(path)) {
    if (Clock::now() > until || waitpid(pid, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string Join(const std::vector<double>& v, const char* format) {
  std::string out;
  char cell[32];
  for (double x : v) {
    std::snprintf(cell, sizeof cell, format, x);
    out += (out.empty() ? "" : " ") + std::string(cell);
  }
  return out;
}

// The program at rest: CPU % of one core in consecutive five-second windows
// after its first ten frames, and the time to its first frame.
void AtRest(const Options& o, const std::string& program) {
  Scratch s(o.root);
  const std::string started = s.base + "/started.png", first = s.base + "/first.png";
  const int restMs = 1000 + o.windows * 5000 + 500;
  std::ofstream(s.base + "/script.txt")
      << "wait-window Drex-Engine 60000\nwait-frames Drex-Engine 1 60000\nsnapshot Drex-Engine " << first
      << "\nwait-frames Drex-Engine 10 60000\nsnapshot Drex-Engine " << started << "\nsleep " << restMs
      << "\nkey-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";
  const auto t0 = Clock::now();
  const pid_t pid = Start(s, o, {program}, s.base + "/script.txt");
  double firstFrameMs = -1;
  std::vector<double> percents;
  if (WaitForFile(first, pid, std::chrono::seconds(60))) {
    firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (WaitForFile(started, pid, std::chrono::seconds(60))) {
      std::this_thread::sleep_for(std::chrono::seconds(1));  // the snapshot's own work settles
      for (int w = 0; w < o.windows; ++w) {
        const double cpu0 = ProcessCpu(pid);
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double cpu1 = ProcessCpu(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        percents.push_back(100.0 * (cpu1 - cpu0) / wall);
      }
    }
  }
  const int code = Finish(pid, std::chrono::seconds(60));
  std::printf("%-10s %-8s at rest: %s %% of a core (median %.2f); first frame after %.0f ms; exit %d\n",
              program.c_str(), o.display.c_str(), Join(percents, "%.2f").c_str(), Median(percents), firstFrameMs, code);
}

// Wall time of one run, and in *cpuMs its CPU time; -1 when it failed.
double WallMs(const Options& o, const std::vector<std::string>& args, double* cpuMs = nullptr) {
  Scratch s(o.root);
  const auto t0 = Clock::now();
  const pid_t pid = Start(s, o, args, "");
  const int code = Finish(pid, std::chrono::seconds(60), cpuMs);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return code < 0 ? -1 : ms;
}

struct ServerTimes {
  std::vector<double> server, help, serverCpu, helpCpu;
};

void TimeServerOnce(const Options& o, ServerTimes& t) {
  double cpu = -1;
  t.help.push_back(WallMs(o, {"--help"}, &cpu));
  t.helpCpu.push_back(cpu);
  t.server.push_back(WallMs(o, {"Server"}, &cpu));
  t.serverCpu.push_back(cpu);
}

void PrintServer(const char* label, const std::string& root, const ServerTimes& t) {
  std::printf("%s %s\n  nvx Server %s ms (median %.1f); nvx --help %s ms (median %.1f); ratio %.2f\n", label,
              root.c_str(), Join(t.server, "%.1f").c_str(), Median(t.server), Join(t.help, "%.1f").c_str(),
              Median(t.help), Median(t.server) / Median(t.help));
  std::printf("  CPU time: nvx Server median %.1f ms, nvx --help median %.1f ms, ratio %.2f\n", Median(t.serverCpu),
              Median(t.helpCpu), Median(t.serverCpu) / Median(t.helpCpu));
}

void ServerBesideHelp(const Options& o) {
  Options base = o;
  base.root = o.base;
  ServerTimes now, before;
  for (int i = 0; i < o.runs; ++i) {
    if (!o.base.empty()) TimeServerOnce(base, before);
    TimeServerOnce(o, now);
  }
  if (!o.base.empty()) PrintServer("before:", o.base, before);
  PrintServer(o.base.empty() ? "root:" : "after: ", o.root, now);
}

double LoadAverage() {
  double load = -1;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) o.root = argv[++i];
    else if (a == "--base" && i + 1 < argc) o.base = argv[++i];
    else if (a == "--display" && i + 1 < argc) o.display = argv[++i];
    else if (a == "--windows" && i + 1 < argc) o.windows = std::max(1, std::atoi(argv[++i]));
    else if (a == "--runs" && i + 1 < argc) o.runs = std::max(1, std::atoi(argv[++i]));
    else o.programs.push_back(a);
  }
  if (o.programs.empty()) o.programs = {"GuiDemo", "Setup", "EngineDemo"};
  if (!fs::exists(fs::path(o.root) / "nvx")) {
    std::fprintf(stderr, "rest_cost_bench: no nvx in %s\n", o.root.c_str());
    return 2;
  }
  std::printf("root %s, load average %.1f on %ld processors\n", o.root.c_str(), LoadAverage(),
              sysconf(_SC_NPROCESSORS_ONLN));
  for (const std::string& program : o.programs) {
    if (program == "Server") ServerBesideHelp(o);
    else AtRest(o, program);
  }
  std::printf("load average %.1f at the end\n", LoadAverage());
  return 0;
}
