#pragma once
// The message queue of one thread: posted messages, messages sent from other
// threads, the quit request, timers, and an eventfd that wakes a waiting
// owner whenever any of them changes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/RoutedInput.h"
#include "platform/ui/SentMessage.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct QueuedMessage {
  Message message;
  InputRoute route = InputRoute::None;
  PointerInput pointer;  // for InputRoute::Pointer
};

class MessageQueue {
 public:
  explicit MessageQueue(uint32_t threadId);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  uint32_t ThreadId() const { return threadId_; }
  int WakeFd() const { return wakeFd_; }
  bool Alive() const;

  // `next`: ahead of everything posted (what the message being handled
  // turns into, such as the character of a key, comes before later input).
  bool Post(const QueuedMessage& message, bool next = false);
  bool PostSent(const std::shared_ptr<SentMessage>& sent);
  void PostQuit(int exitCode);
  void Wake();
  void DrainWake();

  std::shared_ptr<SentMessage> TakeSent();
  // The first posted message that passes the filter; removed when `remove`.
  // Finding none (and nothing sent) means the owner has handled everything
  // posted so far: WaitHandled returns then.
  bool TakePosted(const std::function<bool(const QueuedMessage&)>& accept, bool remove, QueuedMessage& out);
  bool TakeQuit(bool remove, int& exitCode);
  bool HasInput() const;  // posted, sent or quit waiting

  // Waits until the owner has looked for work and found none since all
  // that is posted or sent now arrived; false after timeoutMs or when the
  // thread ends. Never called by the owner itself.
  bool WaitHandled(int timeoutMs);

  // Timers: a kTimer message is generated when one is due.
  void SetTimer(WindowHandle window, uintptr_t id, uint32_t ms);
  bool KillTimer(WindowHandle window, uintptr_t id);
  void KillTimersOf(WindowHandle window);
  bool TakeDueTimer(const std::function<bool(WindowHandle)>& accept, Message& out);
  int MillisecondsToNextTimer() const;  // -1 when none

  // The thread ends: nothing more is accepted; waiting senders get 0.
  void Shutdown();

 private:
  struct Timer {
    WindowHandle window;
    uintptr_t id;
    uint32_t interval;
    uint64_t due;
  };

  const uint32_t threadId_;
  int wakeFd_ = -1;
  mutable std::mutex mutex_;  // guards everything below
  bool alive_ = true;
  std::deque<QueuedMessage> posted_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  std::vector<Timer> timers_;
  uint64_t arrivals_ = 0;   // messages posted or sent, ever
  uint64_t handledTo_ = 0;  // arrivals_ when the owner last found nothing to do
  std::condition_variable handled_;
};

uint64_t MonotonicMilliseconds();

}  // namespace nvx::platform
