// Latency of a message posted to another thread's queue while that thread
// is blocked in GetMessage: median, 99th percentile and worst over 10,000
// posts (the figure asked for is a median of at most 1 ms). Then Google
// Benchmark timings of a cross-thread send round trip and a same-thread post
// and get.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "platform/Thread.h"
#include "platform/ui/WindowSystem.h"

using namespace nvx::platform;
using Clock = std::chrono::steady_clock;

namespace {

// Both codes lie above kUser, clear of the system's own messages, and differ from each other.
constexpr uint32_t kStamp = msg::kUser + 1;
constexpr uint32_t kEcho = msg::kUser + 2;

// The poster and the receiver read the same steady clock, so their values can be subtracted across
// threads and clock adjustments do not disturb them.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Keeps a single stamped message under way at a time, so the figures show the wake-up and not the
// time spent behind other messages. count must be at least 1, since the statistics index the
// sorted samples.
void ReportPostLatency(int count) {
  std::promise<uint32_t> ready;
  std::atomic<int> received{0};
  std::vector<int64_t> latencies(static_cast<size_t>(count), 0);
  std::thread receiver([&] {
    // The queue is set up before the thread id is handed out, so no post can arrive ahead of it.
    EnsureMessageQueue();
    ready.set_value(CurrentThreadId());
    Message m;
    while (GetMessage(m) > 0) {
      if (m.code != kStamp) continue;
      int i = received.load(std::memory_order_relaxed);
      // wparam carries the time of posting. The slot is written before received goes up; the
      // release store pairs with the poster's acquire load, and the relaxed load above suffices
      // because this thread alone changes the counter.
      latencies[size_t(i)] = NowNs() - int64_t(m.wparam);
      received.store(i + 1, std::memory_order_release);
    }
  });
  uint32_t tid = ready.get_future().get();
  for (int i = 0; i < count; ++i) {
    // Let the receiver go back to sleep in its wait before the next post.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    PostThreadMessage(tid, kStamp, WParam(NowNs()));
    while (received.load(std::memory_order_acquire) <= i) std::this_thread::yield();
  }
  PostThreadMessage(tid, msg::kQuit);
  receiver.join();
  std::sort(latencies.begin(), latencies.end());
  // The rank is cut to a whole index: of 10,000 samples the median is index 4999 and the 99th
  // percentile index 9899. Dividing by 1000 turns nanoseconds into microseconds.
  auto us = [&](double q) { return double(latencies[size_t(q * double(count - 1))]) / 1000.0; };
  std::printf(
      "post to a waiting thread, %d messages: median %.1f us, p99 %.1f us, max %.1f us (target: median <= 1000 us)\n",
      count, us(0.5), us(0.99), double(latencies.back()) / 1000.0);
}

LResult EchoProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code == kEcho) return LResult(wparam + 1);
  return DefWindowProc(w, code, wparam, lparam);
}

void BM_SendAcrossThreads(benchmark::State& state) {
  // The class is registered before the thread that creates a window of it starts, and unregistered
  // after that thread has destroyed the window and been joined.
  WindowClassInfo info;
  info.name = "BenchEcho";
  info.proc = EchoProc;
  RegisterWindowClass(info);
  // Both values are needed: sends go to the window, while kQuit goes to the thread.
  std::promise<std::pair<WindowHandle, uint32_t>> made;
  std::thread target([&] {
    WindowHandle w = CreateWindow("BenchEcho", "", 0, 0, 0, 0, 1, 1, kNoWindow, 0, nullptr, nullptr);
    made.set_value({w, CurrentThreadId()});
    Message m;
    while (GetMessage(m) > 0) DispatchMessage(m);
    DestroyWindow(w);
  });
  auto [window, tid] = made.get_future().get();
  WParam v = 0;
  // Each reply is the next argument, so every send needs the answer of the one before it.
  for (auto _ : state) v = WParam(SendMessage(window, kEcho, v));
  benchmark::DoNotOptimize(v);
  PostThreadMessage(tid, msg::kQuit);
  target.join();
  UnregisterWindowClass("BenchEcho", nullptr);
}
// Real time is used because much of the round trip passes in the other thread, which this thread's
// CPU time would leave out.
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

void BM_PostAndGetSameThread(benchmark::State& state) {
  uint32_t me = CurrentThreadId();
  Message m;
  for (auto _ : state) {
    // The post comes first so that GetMessage finds a message and need not block.
    PostThreadMessage(me, kStamp, 1);
    GetMessage(m);
  }
}
BENCHMARK(BM_PostAndGetSameThread);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: ui_bench [google benchmark options]\nMeasures message latency across threads.\n");
    return 0;
  }
  ReportPostLatency(10000);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
