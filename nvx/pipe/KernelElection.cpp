/*
 * Alternates between handing the argument to a running kernel and trying the lock, until one of
 * them settles the outcome or the deadline passes.
 */
#include "nvx/pipe/KernelElection.h"

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace nvx {
namespace {

// Ticks divided by ticks per millisecond: 5000000 at a frequency of 1000000 give 5000.
int64_t NowMs() { return platform::ReadCounter() / (platform::CounterFrequency() / 1000); }

}  // namespace

KernelElection::Outcome KernelElection::Run(const std::string& argument) {
  socketPath_ = KernelPipe::SocketPath(&failure_);
  if (socketPath_.empty()) return Outcome::NoSafePlace;
  const int64_t deadline = NowMs() + kWaitForKernelMs;
  for (;;) {
    forwarding_ = KernelPipe::ForwardToRunningKernel(argument);
    if (forwarding_.notOffered) return Outcome::NotOffered;
    if (forwarding_.refused) return Outcome::Refused;
    if (forwarding_.answered) return Outcome::HandedOver;
    // Nobody let us in, or the kernel went away before it answered.
    switch (lock_.TryTake(KernelPipe::LockPath(socketPath_), &failure_)) {
      case platform::FileLock::Result::Taken: return Outcome::Kernel;
      case platform::FileLock::Result::Failed: return Outcome::LockFailed;
      case platform::FileLock::Result::Busy: break;
    }
    // Checked after both attempts, so even a late pass tries each once before giving up.
    if (NowMs() >= deadline) return Outcome::NoAnswer;
    platform::SleepMilliseconds(kRetryMs);
  }
}

}  // namespace nvx
