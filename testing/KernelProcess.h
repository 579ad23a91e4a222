#pragma once
// A real nvx process on a test tree: standard input to write, standard
// output and error collected, an exit to wait for.
#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nvx::test {

class TestTree;

class KernelProcess {
 public:
  KernelProcess(const TestTree& tree, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {});
  ~KernelProcess();  // kills a process still running

  void Send(const std::string& line);  // a line on its standard input
  void CloseInput();
  // Waits until standard output holds the text (after "from", a byte offset).
  bool WaitForOutput(const std::string& text, int timeoutMs = 5000, size_t from = 0);
  // The exit code, or -1 when it did not end in time (it is then killed), or
  // 128 + signal when a signal ended it.
  int WaitExit(int timeoutMs = 10000);
  // After the exit: waits until all output has been read.
  void JoinReaders();
  std::string Output();
  std::string Errors();
  pid_t Pid() const { return pid_; }

 private:
  void Collect(int fd, std::string* into);

  pid_t pid_ = -1;
  int input_ = -1;
  int exitCode_ = -2;
  std::mutex lock_;  // guards output_ and errors_
  std::string output_;
  std::string errors_;
  std::thread outputReader_;
  std::thread errorReader_;
};

// Runs nvx to its end and gives its exit code.
int RunKernel(const TestTree& tree, const std::vector<std::string>& arguments, std::string* output = nullptr,
              std::string* errors = nullptr, int timeoutMs = 10000);

}  // namespace nvx::test
