/*
 * Wraps an eventfd whose non-zero counter means signalled: Set writes 1, a non-blocking read in
 * Consume clears it, and Wait polls, consuming only when the reset is automatic.
 */
#include "platform/ui/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace nvx::platform {

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset) {
  fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (initiallySet) Set();
}

Event::~Event() {
  if (fd_ >= 0) close(fd_);
}

void Event::Set() {
  if (fd_ < 0 || IsSet()) return;
  uint64_t one = 1;
  ssize_t n = write(fd_, &one, sizeof one);
  (void)n;
}

void Event::Reset() { Consume(); }

bool Event::Consume() {
  if (fd_ < 0) return false;
  uint64_t value = 0;
  return read(fd_, &value, sizeof value) == ssize_t(sizeof value) && value > 0;
}

bool Event::IsSet() const {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

bool Event::Wait(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) != 1 || !(p.revents & POLLIN)) return false;
  // Another waiter may have read the counter since poll returned. Consume then gives false, so one
  // Set releases at most one automatic waiter.
  if (!manual_) return Consume();
  return true;
}

}  // namespace nvx::platform
