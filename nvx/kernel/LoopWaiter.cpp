/*
 * Lets one thread sleep on a descriptor and on its message queue at once, then dispatches what
 * arrived. Init must run first on that thread; Wake then posts it an empty message, which ends its
 * Wait with the outcome Message.
 */
#include "nvx/kernel/LoopWaiter.h"

#include <atomic>

#include "platform/Os.h"
#include "platform/ui/Event.h"
#include "platform/ui/WindowSystem.h"

namespace nvx {
namespace {

std::atomic<uint32_t> gMainThread{0};

// Never signalled: what the main loop waits on when there is no pipe.
platform::Event& Never() {
  static platform::Event* event = new platform::Event();
  return *event;
}

}  // namespace

void LoopWaiter::Init() {
  platform::EnsureMessageQueue();
  gMainThread.store(platform::CurrentThreadId());
}

WaitOutcome LoopWaiter::Wait(int fd, int timeoutMs) {
  // A negative fd is swapped for the idle event, leaving only a message or the timeout to end the
  // wait.
  switch (platform::WaitForHandleOrMessage(fd >= 0 ? fd : Never().Fd(), timeoutMs)) {
    case platform::WaitResult::Handle: return WaitOutcome::Handle;
    case platform::WaitResult::Timeout: return WaitOutcome::Timeout;
    default: return WaitOutcome::Message;
  }
}

void LoopWaiter::Wake() {
  // Before Init the id is 0 and the wake is dropped.
  if (uint32_t thread = gMainThread.load()) platform::PostThreadMessage(thread, platform::msg::kNull);
}

namespace {

std::atomic<LoopWaiter::PreDispatch> gPreDispatch{nullptr};

void Dispatch(const platform::Message& message) {
  LoopWaiter::PreDispatch filter = gPreDispatch.load();
  // A filter that returns true has used up the message.
  if (filter && filter(&message)) return;
  platform::TranslateMessage(message);
  platform::DispatchMessage(message);
}

}  // namespace

void LoopWaiter::SetPreDispatch(PreDispatch filter) { gPreDispatch = filter; }

void LoopWaiter::DispatchAll() {
  platform::Message message;
  while (platform::PeekMessage(message)) Dispatch(message);
}

// Takes one message at most, so a caller can test its own condition between two.
void LoopWaiter::DispatchOne() {
  platform::Message message;
  if (platform::PeekMessage(message)) Dispatch(message);
}

bool LoopWaiter::PostQuit(uint32_t threadId) { return platform::PostThreadMessage(threadId, platform::msg::kQuit); }

}  // namespace nvx
