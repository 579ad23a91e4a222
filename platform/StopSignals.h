#pragma once
// Requests to stop the process from outside: interrupt (Ctrl+C), terminate
// (kill, a service manager, a logout) and hang-up (the terminal closed).
// The handler only counts a request and writes one byte into a pipe; a
// watcher thread reads it and calls the routine, which may therefore do
// anything a thread may.

namespace nvx::platform {

using StopRoutine = void (*)();

// Installs the handlers (once per process) and starts the watcher; the
// routine is called on the watcher after each request. False when the
// handlers could not be installed.
bool WatchStopSignals(StopRoutine routine);
// Requests received so far; from any thread.
int StopSignalCount();
// "SIGINT", "SIGTERM" or "SIGHUP": the latest request, or "" before one.
const char* LatestStopSignalName();
// Writes to a closed socket or terminal give an error instead of ending the process.
void IgnoreBrokenPipes();

}  // namespace nvx::platform
