/*
 * Collects printed texts in one process-wide list: Record appends, and the readers work on it
 * under the same lock.
 */
#include "testing/PrintRecorder.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace nvx::test {

namespace {

std::mutex gLock;  // guards gLines and gEcho
std::vector<std::string> gLines;
bool gEcho = false;

}  // namespace

void PrintRecorder::Record(const char* text) {
  std::lock_guard<std::mutex> hold(gLock);
  gLines.emplace_back(text ? text : "");
  if (gEcho && text) std::fputs(text, stderr);
}

// Returns a copy, made while the lock is held, so later prints do not change it.
std::vector<std::string> PrintRecorder::Lines() {
  std::lock_guard<std::mutex> hold(gLock);
  return gLines;
}

std::string PrintRecorder::Text() {
  std::lock_guard<std::mutex> hold(gLock);
  std::string all;
  for (const std::string& line : gLines) all += line;
  return all;
}

// Compares whole entries: "a" does not count an entry "a\n".
int PrintRecorder::Count(const std::string& entry) {
  std::lock_guard<std::mutex> hold(gLock);
  return int(std::count(gLines.begin(), gLines.end(), entry));
}

// Leaves the echo setting as it is.
void PrintRecorder::Clear() {
  std::lock_guard<std::mutex> hold(gLock);
  gLines.clear();
}

void PrintRecorder::SetEcho(bool echo) {
  std::lock_guard<std::mutex> hold(gLock);
  gEcho = echo;
}

}  // namespace nvx::test
