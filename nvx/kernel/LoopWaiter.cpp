#include "nvx/kernel/LoopWaiter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace nvx {
namespace {
int wakeFd = -1;
}

void LoopWaiter::Init() {
  if (wakeFd < 0) wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

WaitOutcome LoopWaiter::Wait(int fd, int timeoutMs) {
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
  int ready = poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
  if (ready <= 0) return WaitOutcome::Timeout;
  if (fds[0].revents) {
    uint64_t count;
    [[maybe_unused]] ssize_t got = read(wakeFd, &count, sizeof count);
    return WaitOutcome::Message;
  }
  return WaitOutcome::Handle;
}

void LoopWaiter::Wake() {
  uint64_t one = 1;
  if (wakeFd < 0) return;
  ssize_t put = write(wakeFd, &one, sizeof one);
  (void)put;
}

void LoopWaiter::DispatchAll() {}
void LoopWaiter::DispatchOne() {}
bool LoopWaiter::PostQuit(uint32_t) { return false; }

}  // namespace nvx
