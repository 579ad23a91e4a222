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

std::atomic<int> requests{0};
std::atomic<int> latest{0};
std::atomic<StopRoutine> stopRoutine{nullptr};
int wakeRead = -1;
int wakeWrite = -1;  // Non-blocking: a full pipe has woken the watcher already.

void OnStopSignal(int signal) {
  int savedErrno = errno;
  latest.store(signal);
  requests.fetch_add(1);
  char byte = 1;
  ssize_t ignored = write(wakeWrite, &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

unsigned Watch(void*) {
  char bytes[64];
  for (;;) {
    ssize_t got = read(wakeRead, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    if (StopRoutine routine = stopRoutine.load()) routine();
  }
}

bool OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  return fcntl(wakeWrite, F_SETFL, O_NONBLOCK) == 0;
}

bool Install() {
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
  stopRoutine.store(routine);
  static const bool installed = Install();
  return installed;
}

int StopSignalCount() { return requests.load(); }

const char* LatestStopSignalName() {
  switch (latest.load()) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "";
  }
}

}  // namespace nvx::platform
