/*
 * Turns SIGINT, SIGTERM and SIGHUP into a call of a routine on an ordinary thread. The handler
 * only records the signal and writes a byte to a pipe; a watcher thread blocked on the other end
 * wakes and runs the routine, outside the limits of a signal handler. The count and the latest
 * name can be polled from other code.
 */
#include "platform/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/Thread.h"

namespace nvx::platform {
namespace {

// Only lock-free atomics may be touched inside a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> gRequests{0};
std::atomic<int> gLatest{0};
std::atomic<StopRoutine> gStopRoutine{nullptr};
int gWakeRead = -1;
int gWakeWrite = -1;  // Non-blocking: a full pipe has woken the watcher already.

void OnStopSignal(int signal) {
  // write may change errno, which the interrupted code may be about to read.
  int savedErrno = errno;
  gLatest.store(signal);
  gRequests.fetch_add(1);
  char byte = 1;
  ssize_t ignored = write(gWakeWrite, &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

unsigned Watch(void*) {
  char bytes[64];
  for (;;) {
    ssize_t got = read(gWakeRead, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    // One read can take up to 64 bytes, so signals close together may share a single call.
    if (StopRoutine routine = gStopRoutine.load()) routine();
  }
}

bool OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  gWakeRead = fds[0];
  gWakeWrite = fds[1];
  return fcntl(gWakeWrite, F_SETFL, O_NONBLOCK) == 0;
}

bool Install() {
  // The pipe and its reader come first, since the handler writes to the pipe as soon as it is
  // installed.
  if (!OpenWakePipe() || StartThread(Watch, nullptr) == 0) return false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;  // Reads of standard input and the like go on.
  sigfillset(&action.sa_mask);   // One request at a time per thread.
  for (int signal : kStopSignals)
    if (sigaction(signal, &action, nullptr) != 0) return false;
  return true;
}

}  // namespace

bool WatchStopSignals(StopRoutine routine) {
  // Stored before the handlers exist, so the first signal finds it; later calls swap the routine
  // and return the first result.
  gStopRoutine.store(routine);
  static const bool installed = Install();
  return installed;
}

int StopSignalCount() { return gRequests.load(); }

const char* LatestStopSignalName() {
  switch (gLatest.load()) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "";
  }
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace nvx::platform
