#pragma once
// Which start becomes the kernel. A lock on a file beside the kernel socket
// decides: the start that takes it is the kernel until its process ends;
// every other start hands its argument to that kernel once it listens. A
// start that finds the lock taken and nobody listening yet (a kernel
// starting up or shutting down) tries again until kWaitForKernelMs have
// passed; a kernel that ends meanwhile leaves the lock to the next start.
#include <string>

#include "nvx/pipe/KernelPipe.h"
#include "platform/FileLock.h"

namespace nvx {

class KernelElection {
 public:
  static constexpr int kWaitForKernelMs = 10000;
  static constexpr int kRetryMs = 20;

  enum class Outcome {
    Kernel,       // this process holds the lock: it becomes the kernel
    HandedOver,   // the running kernel took the argument (Forwarding() says more)
    NotOffered,   // the running kernel has no such entry: nothing was sent
    Refused,      // the running kernel tried the entry and could not start it
    NoAnswer,     // the lock stayed taken and no kernel let this start in
    NoSafePlace,  // no private folder for the socket and the lock (Failure())
    LockFailed,   // the lock file cannot be used (Failure())
  };

  Outcome Run(const std::string& argument);
  const KernelPipe::Forwarding& Forwarding() const { return forwarding_; }
  const std::string& Failure() const { return failure_; }
  const std::string& SocketPath() const { return socketPath_; }

 private:
  platform::FileLock lock_;  // held while this object lives, once won
  KernelPipe::Forwarding forwarding_;
  std::string failure_;
  std::string socketPath_;
};

}  // namespace nvx
