// Posting, sending, getting and dispatching messages.
#include <poll.h>

#include <unordered_set>

#include "platform/Thread.h"
#include "platform/ui/FocusState.h"
#include "platform/ui/Painting.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/QueueRegistry.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

// Time of the last posted message that Retrieve handed out; quit, paint and timer messages leave
// it unchanged.
thread_local uint32_t t_messageTime = 0;

LResult CallWindow(WindowHandle handle, uint32_t code, WParam wparam, LParam lparam) {
  if (IsPrivateMessage(code)) return HandlePrivateMessage(handle, code, wparam, lparam);
  // Only the procedure pointer is fetched inside WithWindow. The call itself comes afterwards, so
  // the procedure can send messages or destroy its window. Without a procedure the result is 0.
  WindowProc proc = WithWindow(handle, WindowProc(nullptr), [](Window& w) { return w.proc; });
  return proc ? proc(handle, code, wparam, lparam) : 0;
}

bool ProcessOneSent(MessageQueue& queue) {
  auto sent = queue.TakeSent();
  if (!sent) return false;
  const Message& m = sent->message;
  sent->result = CallWindow(m.window, m.code, m.wparam, m.lparam);
  // The result is written before this release store, and the sender reads done with acquire, so
  // seeing true guarantees seeing the result. Waking the sender comes last; woken earlier, it
  // could find done still false and go back to sleep.
  sent->done.store(true, std::memory_order_release);
  if (sent->sender) sent->sender->Wake();
  return true;
}

void ProcessAllSent(MessageQueue& queue) {
  while (ProcessOneSent(queue)) {
  }
}

// Handles of the filter window and its descendants.
std::unordered_set<WindowHandle> FilterSet(WindowHandle filter) {
  std::unordered_set<WindowHandle> set;
  std::lock_guard lock(WindowTable::Lock());
  // An explicit stack walks the tree under one lock, so the set is a consistent snapshot. A handle
  // that no longer resolves adds nothing.
  std::vector<WindowHandle> stack{filter};
  while (!stack.empty()) {
    WindowHandle h = stack.back();
    stack.pop_back();
    Window* w = WindowTable::Get(h);
    if (!w) continue;
    set.insert(h);
    for (WindowHandle c : w->children) stack.push_back(c);
  }
  return set;
}

bool RouteKeyboardInput(Message& message) {
  WindowHandle target = KeyboardTarget(message.window);
  if (target == kNoWindow) return false;
  message.window = target;
  return true;
}

// Input finds its target now, on the owning thread; false: nobody takes it.
bool Route(QueuedMessage& q, bool remove) {
  switch (q.route) {
    case InputRoute::Focus: return RouteKeyboardInput(q.message);
    case InputRoute::Pointer: return RoutePointerInput(q.message, q.pointer, remove);
    case InputRoute::Drop: return RouteDropInput(q.message, q.pointer, remove);
    default: return true;
  }
}

// One message for the thread, in the order: sent (handled here), posted,
// quit, paint, timer.
bool Retrieve(MessageQueue& queue, Message& out, WindowHandle filter, bool remove) {
  // Sent messages run even on a peek and are not handed to the caller, because a sender on another
  // thread is blocked until they finish.
  ProcessAllSent(queue);
  std::unordered_set<WindowHandle> set;
  if (filter != kNoWindow) set = FilterSet(filter);
  auto accept = [&](const QueuedMessage& q) {
    // Messages without a window pass any filter. So does keyboard input, as it still names the
    // top-level window and gets its real target only in Route.
    return filter == kNoWindow || q.message.window == kNoWindow || q.route == InputRoute::Focus ||
           set.count(q.message.window) > 0;
  };
  QueuedMessage q;
  while (queue.TakePosted(accept, remove, q)) {
    if (!Route(q, remove)) continue;  // nobody to take it
    out = q.message;
    t_messageTime = out.time;
    return true;
  }
  int exitCode = 0;
  // Asked for only once no acceptable posted message is left, so messages posted before or after
  // PostQuitMessage are still delivered ahead of the quit.
  if (queue.TakeQuit(remove, exitCode)) {
    out = Message{kNoWindow, msg::kQuit, WParam(exitCode), 0, uint32_t(MonotonicMilliseconds())};
    return true;
  }
  WindowHandle paint = kNoWindow;
  if (FindWindowToPaint(queue.ThreadId(), filter ? &set : nullptr, paint)) {
    out = Message{paint, msg::kPaint, 0, 0, uint32_t(MonotonicMilliseconds())};
    return true;
  }
  // Reached only when no paint is due for this request, so a run of kPaint messages is worked off
  // before anything is presented.
  PresentPaintedWindows(queue.ThreadId());
  auto timerAccept = [&](WindowHandle w) { return filter == kNoWindow || set.count(w) > 0; };
  return queue.TakeDueTimer(timerAccept, out);
}

// Sleeps until the queue's eventfd (and fd, if given) is ready.
int WaitOn(MessageQueue& queue, int fd, short events, int timeoutMs) {
  int timer = queue.MillisecondsToNextTimer();
  // Timers do not signal the eventfd, so the sleep is cut to the next one: with no limit and a
  // timer due in 40 ms, poll gets 40. A return of 0 can therefore come before the caller's own
  // limit, and callers have to check again.
  if (timer >= 0 && (timeoutMs < 0 || timer < timeoutMs)) timeoutMs = timer;
  pollfd fds[2] = {{queue.WakeFd(), POLLIN, 0}, {fd, events, 0}};
  int n = poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
  if (n < 0) return -1;
  if (fd >= 0 && fds[1].revents) return 2;
  return n == 0 ? 0 : 1;
}

bool PostTo(const std::shared_ptr<MessageQueue>& queue, const Message& m) {
  if (!queue) return false;
  // Route None means the window is already final, so Route passes the message through untouched.
  return queue->Post(QueuedMessage{m, InputRoute::None, {}});
}

}  // namespace

void EnsureMessageQueue() { CurrentQueue(); }
uint32_t GetMessageTime() { return t_messageTime; }

LResult SendMessageTimeout(WindowHandle window, uint32_t code, WParam wparam, LParam lparam, int timeoutMs,
                           bool* completed) {
  if (completed) *completed = false;
  std::shared_ptr<MessageQueue> target;
  uint32_t threadId = 0;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return 0;
    // The shared pointer keeps the queue alive after the lock is released, even if the window is
    // destroyed meanwhile. Holding the lock while waiting below would block the very thread that
    // has to answer.
    target = w->queue;
    threadId = w->threadId;
  }
  // Within one thread this is a plain nested call: the queue is bypassed and timeoutMs has no
  // effect.
  if (threadId == CurrentThreadId()) {
    if (completed) *completed = true;
    return CallWindow(window, code, wparam, lparam);
  }
  auto me = CurrentQueue();
  // Shared by both threads, so the receiver can still store its result after this call has timed
  // out and returned.
  auto sent = std::make_shared<SentMessage>();
  sent->message = Message{window, code, wparam, lparam, uint32_t(MonotonicMilliseconds())};
  sent->sender = me;
  if (!target->PostSent(sent)) return 0;
  uint64_t deadline = timeoutMs < 0 ? 0 : MonotonicMilliseconds() + uint64_t(timeoutMs);
  while (!sent->done.load(std::memory_order_acquire)) {
    me->DrainWake();
    // The drain may have swallowed the wake that announced the answer, so done is read again
    // before sleeping.
    if (sent->done.load(std::memory_order_acquire)) break;
    // The receiver may itself send to this thread before it answers. Running such messages here
    // keeps the two from waiting on each other, so window procedures of this thread can be entered
    // during a send.
    if (ProcessOneSent(*me)) continue;
    int remaining = -1;
    if (timeoutMs >= 0) {
      uint64_t now = MonotonicMilliseconds();
      // Giving up leaves completed false, which tells a timeout apart from a real result of 0. The
      // message stays with the receiver and may still be handled later.
      if (now >= deadline) return 0;
      remaining = int(deadline - now);
    }
    WaitOn(*me, -1, 0, remaining);
  }
  if (completed) *completed = true;
  return sent->result;
}

LResult SendMessage(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  return SendMessageTimeout(window, code, wparam, lparam, -1, nullptr);
}

bool PostMessage(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  // A message without a window goes to the calling thread's own queue. DispatchMessage ignores
  // such messages, so the loop that reads them has to act on them itself.
  if (window == kNoWindow) return PostThreadMessage(CurrentThreadId(), code, wparam, lparam);
  std::shared_ptr<MessageQueue> target;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return false;
    target = w->queue;
  }
  return PostTo(target, Message{window, code, wparam, lparam, uint32_t(MonotonicMilliseconds())});
}

bool PostInput(const Message& message, InputRoute route, const PointerInput& pointer) {
  std::shared_ptr<MessageQueue> target;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(message.window);
    if (!w) return false;
    target = w->queue;
  }
  return target && target->Post(QueuedMessage{message, route, pointer});
}

bool WaitUntilHandled(WindowHandle window, int timeoutMs) {
  std::shared_ptr<MessageQueue> target;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    // A thread cannot wait for itself to work through its own queue, so its own windows give false
    // at once.
    if (!w || w->threadId == CurrentThreadId()) return false;
    target = w->queue;
  }
  return target && target->WaitHandled(timeoutMs);
}

bool PostThreadMessage(uint32_t threadId, uint32_t code, WParam wparam, LParam lparam) {
  auto queue = threadId == CurrentThreadId() ? CurrentQueue() : FindQueue(threadId);
  return PostTo(queue, Message{kNoWindow, code, wparam, lparam, uint32_t(MonotonicMilliseconds())});
}

void PostQuitMessage(int exitCode) { CurrentQueue()->PostQuit(exitCode); }

int GetMessage(Message& message, WindowHandle filter) {
  // The result -1 also counts as true in a bare loop condition; only 0 means quit.
  if (filter != kNoWindow && !IsWindow(filter)) return -1;
  auto queue = CurrentQueue();
  for (;;) {
    // Draining comes before looking. Anything posted after this line makes the eventfd readable
    // again, so WaitOn returns at once; draining after Retrieve could discard that signal and
    // sleep with a message waiting.
    queue->DrainWake();
    if (Retrieve(*queue, message, filter, true)) return message.code == msg::kQuit ? 0 : 1;
    WaitOn(*queue, -1, 0, -1);
  }
}

bool PeekMessage(Message& message, WindowHandle filter, bool remove) {
  auto queue = CurrentQueue();
  return Retrieve(*queue, message, filter, remove);
}

WaitResult WaitForHandleOrMessage(int fd, int timeoutMs, short pollEvents) {
  auto queue = CurrentQueue();
  if (pollEvents == 0) pollEvents = POLLIN;
  // The deadline is fixed once, so wakes and sent messages handled along the way do not lengthen
  // the total wait.
  uint64_t deadline = timeoutMs < 0 ? 0 : MonotonicMilliseconds() + uint64_t(timeoutMs);
  for (;;) {
    queue->DrainWake();
    // Sent messages are answered inside the wait, so other threads are not held up while this one
    // waits for fd.
    ProcessAllSent(*queue);
    WindowHandle paint;
    // HasInput knows nothing of paints and timers, so both are asked for separately.
    if (queue->HasInput() || FindWindowToPaint(queue->ThreadId(), nullptr, paint) ||
        queue->MillisecondsToNextTimer() == 0)
      return WaitResult::Message;
    PresentPaintedWindows(queue->ThreadId());
    int remaining = -1;
    if (timeoutMs >= 0) {
      uint64_t now = MonotonicMilliseconds();
      if (now >= deadline) return WaitResult::Timeout;
      remaining = int(deadline - now);
    }
    int r = WaitOn(*queue, fd, pollEvents, remaining);
    // A result of 0 or 1 goes round again, as a timer or a new arrival may now be ready.
    if (r == 2) return WaitResult::Handle;
    if (r < 0) return WaitResult::Error;
  }
}

bool TranslateMessage(const Message& message) {
  if (message.code != msg::kKeyDown && message.code != msg::kSysKeyDown) return false;
  int k = int(message.wparam);
  int mods = int(message.lparam);
  uint32_t ch = 0;
  // These four key codes equal their control characters. Ctrl with a letter gives 1 to 26, so
  // Ctrl+C is 'C' - 'A' + 1 = 3. Other keys make no character here; DisplayChar queues text
  // separately.
  if (k == key::kBack || k == key::kTab || k == key::kReturn || k == key::kEscape) ch = uint32_t(k);
  else if ((mods & keymod::kControl) && !(mods & keymod::kAlt) && k >= 'A' && k <= 'Z') ch = uint32_t(k - 'A' + 1);
  if (!ch) return false;
  // The character comes before input that arrived after its key.
  std::shared_ptr<MessageQueue> target;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(message.window);
    if (!w) return false;
    target = w->queue;
  }
  return target && target->Post(QueuedMessage{Message{message.window, msg::kChar, WParam(ch), LParam(mods),
                                                      uint32_t(MonotonicMilliseconds())},
                                              InputRoute::None,
                                              {}},
                                true);
}

LResult DispatchMessage(const Message& message) {
  if (message.window == kNoWindow) return 0;
  // The range runs from 0x0100 to 0x0105 and so covers kChar as well. Dialog handling sees these
  // first, and a message it takes never reaches the window procedure.
  if (message.code >= msg::kKeyDown && message.code <= msg::kSysKeyUp) {
    WindowHandle top = GetTopLevel(message.window);
    if (IsDialogMessage(top, message)) return 0;
  }
  // Counted before the call so that ValidateIfUnpainted can tell whether the procedure began
  // painting.
  const uint64_t paints = message.code == msg::kPaint ? PaintsBegun(message.window) : 0;
  LResult r = CallWindow(message.window, message.code, message.wparam, message.lparam);
  // The window has finished with the files, so the pointer is dead from here on and a procedure
  // must copy what it wants to keep.
  if (message.code == msg::kDropFiles) delete reinterpret_cast<DroppedFiles*>(message.lparam);
  if (message.code == msg::kPaint) ValidateIfUnpainted(message.window, paints);
  return r;
}

}  // namespace nvx::platform

namespace nvx::platform {

bool SetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return false;
    queue = w->queue;
  }
  // The timer lives in the queue of the window's own thread, whichever thread sets it, so kTimer
  // is delivered there.
  queue->SetTimer(window, id, milliseconds);
  return true;
}

bool KillTimer(WindowHandle window, uintptr_t id) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return false;
    queue = w->queue;
  }
  return queue->KillTimer(window, id);
}

}  // namespace nvx::platform
