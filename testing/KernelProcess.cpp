/*
 * Starts nvx as a child process with its three standard streams on pipes and gathers what it
 * writes. Two threads run Collect, one for each output pipe, and append to strings under lock_, so
 * the child never stalls on a full pipe while the test does something else. WaitExit polls for the
 * end, kills the process after the deadline, and joins the readers so that the output is complete.
 * RunKernel does the whole round for a process that needs no input.
 */
#include "testing/KernelProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "testing/TestTree.h"

namespace nvx::test {

KernelProcess::KernelProcess(const TestTree& tree, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment) {
  // Writing to a process that has ended then fails with an error instead of ending the test
  // program.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Close-on-exec keeps the spare pipe ends out of nvx. If it held the write end of its own input,
  // it would never see that input end. The copies made by dup2 do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
  std::string exe = tree.Path("nvx");
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + tree.RuntimeDir(), "TMPDIR=" + tree.TempDir(),
                                  "NVX_DISPLAY=headless"};
  for (const std::string& extra : environment) env.push_back(extra);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // putenv keeps the pointer it is given, so each setting needs a copy of its own. Later
    // settings win, which lets the caller's environment replace the defaults.
    for (const std::string& setting : env) putenv(strdup(setting.c_str()));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<char*> argv = {strdup(exe.c_str())};
    for (const std::string& argument : arguments) argv.push_back(strdup(argument.c_str()));
    argv.push_back(nullptr);
    if (chdir("/") != 0) _exit(126);
    execv(exe.c_str(), argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stream buffers copied from
    // the test program.
    _exit(127);
  }
  close(in[0]);
  // The readers see the end of a pipe only when all its write ends are closed, including this one.
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  outputReader_ = std::thread([this, fd = out[0]] { Collect(fd, &output_); });
  errorReader_ = std::thread([this, fd = err[0]] { Collect(fd, &errors_); });
}

KernelProcess::~KernelProcess() {
  // An exit code of -2 means that the process has not been waited for. A timeout of 0 gives it
  // next to no time before the kill.
  if (pid_ > 0 && exitCode_ == -2) WaitExit(0);
  JoinReaders();
}

void KernelProcess::Collect(int fd, std::string* into) {
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    std::lock_guard<std::mutex> guard(lock_);
    into->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
}

void KernelProcess::Send(const std::string& line) {
  std::string text = line + "\n";
  if (input_ < 0) return;
  ssize_t put = write(input_, text.data(), text.size());
  (void)put;
}

void KernelProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool KernelProcess::WaitForOutput(const std::string& text, int timeoutMs, size_t from) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (output_.size() >= from && output_.find(text, from) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int KernelProcess::WaitExit(int timeoutMs) {
  // The result is kept, because a process can be reaped only once.
  if (exitCode_ != -2) return exitCode_;
  if (pid_ <= 0) return exitCode_ = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      // Waits for the killed process too, so that no zombie is left and the pipes close before the
      // join.
      waitpid(pid_, &status, 0);
      JoinReaders();
      return exitCode_ = -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A process ended by signal 11 gives 139.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  JoinReaders();  // Everything it wrote is read once it has ended.
  return exitCode_;
}

std::string KernelProcess::Output() {
  std::lock_guard<std::mutex> guard(lock_);
  return output_;
}

std::string KernelProcess::Errors() {
  std::lock_guard<std::mutex> guard(lock_);
  return errors_;
}

void KernelProcess::JoinReaders() {
  // A process that reads its input until the end can then finish, which lets the joins below
  // return.
  CloseInput();
  if (outputReader_.joinable()) outputReader_.join();
  if (errorReader_.joinable()) errorReader_.join();
}

int RunKernel(const TestTree& tree, const std::vector<std::string>& arguments, std::string* output, std::string* errors,
              int timeoutMs) {
  KernelProcess process(tree, arguments);
  process.CloseInput();
  int code = process.WaitExit(timeoutMs);
  process.JoinReaders();
  if (output) *output = process.Output();
  if (errors) *errors = process.Errors();
  return code;
}

}  // namespace nvx::test
