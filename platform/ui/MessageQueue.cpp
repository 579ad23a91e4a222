/*
 * Holds what one thread still has to handle: sent and posted messages, a quit flag and timers, all
 * guarded by mutex_. Other threads add entries and write to an eventfd; the owner drains that,
 * takes entries and sleeps on it when there are none. Arrival counters let WaitHandled follow the
 * owner's progress. Shutdown refuses further messages and answers waiting senders.
 */
#include "platform/ui/MessageQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {

uint64_t MonotonicMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345. Messages keep only the low
  // 32 bits, which wrap after about 49.7 days.
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

MessageQueue::MessageQueue(uint32_t threadId) : threadId_(threadId) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

MessageQueue::~MessageQueue() {
  Shutdown();
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool MessageQueue::Alive() const {
  std::lock_guard lock(mutex_);
  return alive_;
}

void MessageQueue::Wake() {
  uint64_t one = 1;
  if (wakeFd_ >= 0) {
    ssize_t n = write(wakeFd_, &one, sizeof one);
    (void)n;
  }
}

void MessageQueue::DrainWake() {
  uint64_t value;
  if (wakeFd_ >= 0) {
    ssize_t n = read(wakeFd_, &value, sizeof value);
    (void)n;
  }
}

bool MessageQueue::Post(const QueuedMessage& message, bool next) {
  {
    std::lock_guard lock(mutex_);
    if (!alive_) return false;
    if (next) posted_.push_front(message);
    else posted_.push_back(message);
    ++arrivals_;
  }
  Wake();
  return true;
}

bool MessageQueue::PostSent(const std::shared_ptr<SentMessage>& sent) {
  {
    std::lock_guard lock(mutex_);
    if (!alive_) return false;
    sent_.push_back(sent);
    ++arrivals_;
  }
  Wake();
  return true;
}

void MessageQueue::PostQuit(int exitCode) {
  {
    std::lock_guard lock(mutex_);
    quitPending_ = true;
    quitCode_ = exitCode;
  }
  Wake();
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
  std::lock_guard lock(mutex_);
  if (sent_.empty()) return nullptr;
  auto sent = sent_.front();
  sent_.pop_front();
  return sent;
}

bool MessageQueue::TakePosted(const std::function<bool(const QueuedMessage&)>& accept, bool remove,
                              QueuedMessage& out) {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!accept(*it)) continue;
    out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  // Looking for more and finding nothing acceptable shows the owner is back from its last message,
  // so handledTo_ catches up, say from 5 to 7, and waiters are released.
  if (sent_.empty() && handledTo_ != arrivals_) {
    handledTo_ = arrivals_;
    handled_.notify_all();
  }
  return false;
}

bool MessageQueue::WaitHandled(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // A snapshot, so messages arriving during the wait do not prolong it. A timeout or a shutdown
  // gives false.
  const uint64_t target = arrivals_;
  return handled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return !alive_ || handledTo_ >= target;
  }) && alive_;
}

bool MessageQueue::TakeQuit(bool remove, int& exitCode) {
  std::lock_guard lock(mutex_);
  if (!quitPending_) return false;
  // Quit is a flag, not a queue entry: a second PostQuit before it is taken just replaces the
  // code.
  exitCode = quitCode_;
  if (remove) quitPending_ = false;
  return true;
}

bool MessageQueue::HasInput() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty() || !sent_.empty() || quitPending_;
}

void MessageQueue::SetTimer(WindowHandle window, uintptr_t id, uint32_t ms) {
  {
    std::lock_guard lock(mutex_);
    uint64_t due = MonotonicMilliseconds() + ms;
    for (auto& t : timers_) {
      if (t.window == window && t.id == id) {
        t.interval = ms;
        t.due = due;
        goto done;
      }
    }
    timers_.push_back({window, id, ms, due});
  }
done:
  // A sleeping owner worked out its poll timeout without this timer, so it must wake and compute
  // it again.
  Wake();
}

bool MessageQueue::KillTimer(WindowHandle window, uintptr_t id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void MessageQueue::KillTimersOf(WindowHandle window) {
  std::lock_guard lock(mutex_);
  std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

bool MessageQueue::TakeDueTimer(const std::function<bool(WindowHandle)>& accept, Message& out) {
  std::lock_guard lock(mutex_);
  uint64_t now = MonotonicMilliseconds();
  for (auto& t : timers_) {
    if (t.due > now || !accept(t.window)) continue;
    // Counted from now, not from the old due time, so missed periods merge: interval 100, due at
    // 1000 and taken at 1350 gives one message and the next at 1450. An interval of 0 becomes 1
    // ms.
    t.due = now + std::max<uint32_t>(t.interval, 1);
    out = Message{t.window, msg::kTimer, t.id, 0, uint32_t(now)};
    return true;
  }
  return false;
}

int MessageQueue::MillisecondsToNextTimer() const {
  std::lock_guard lock(mutex_);
  if (timers_.empty()) return -1;
  uint64_t now = MonotonicMilliseconds();
  uint64_t next = UINT64_MAX;
  for (const auto& t : timers_) next = std::min(next, t.due);
  // Capped so the value fits the int that poll takes; waking early only leads to another look.
  return next <= now ? 0 : int(std::min<uint64_t>(next - now, 1u << 30));
}

void MessageQueue::Shutdown() {
  std::deque<std::shared_ptr<SentMessage>> abandoned;
  {
    std::lock_guard lock(mutex_);
    alive_ = false;
    handled_.notify_all();
    abandoned.swap(sent_);
    for (auto& q : posted_)
      if (q.message.code == msg::kDropFiles) delete reinterpret_cast<DroppedFiles*>(q.message.lparam);
    posted_.clear();
    timers_.clear();
  }
  // Senders are blocked until done is set, so each abandoned message is answered with 0. This
  // happens after mutex_ is released, on the swapped-out list; a second Shutdown, as from the
  // destructor, finds nothing left.
  for (auto& sent : abandoned) {
    sent->result = 0;
    sent->done.store(true, std::memory_order_release);
    if (sent->sender) sent->sender->Wake();
  }
}

}  // namespace nvx::platform
