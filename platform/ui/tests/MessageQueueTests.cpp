/*
 * Exercises posting, sending, peeking and waiting on message queues, mostly between two or more
 * threads. The receiving window lives on the test's own thread, on a thread that loops until a
 * quit message, or on a thread whose body the test supplies, so each test controls when messages
 * are taken. The window procedures answer with simple arithmetic on wparam, so a result shows
 * which procedure ran. Promises hand window handles and thread ids across and fix the order of
 * steps. Tests that peek on the main thread share its queue and must empty it of leftovers first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/Event.h"
#include "platform/ui/tests/UiTestSupport.h"

using namespace nvx::platform;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kAsk = msg::kUser + 1;
constexpr uint32_t kRelay = msg::kUser + 2;

// A window on its own thread running a plain message loop until quit.
class WindowThread {
 public:
  explicit WindowThread(WindowProc proc) {
    // Gives each instance a class name of its own, so several can be alive at once, as other, a
    // and b are in one test, and each can unregister its class by itself.
    static std::atomic<int> serial{0};
    className_ = "QueueTestClass" + std::to_string(serial++);
    WindowClassInfo info;
    info.name = className_.c_str();
    info.proc = proc;
    EXPECT_TRUE(RegisterWindowClass(info));
    std::promise<std::pair<WindowHandle, uint32_t>> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, &ready] {
      WindowHandle w = CreateWindow(className_.c_str(), "", 0, 0, 0, 0, 10, 10, kNoWindow, 0, nullptr, nullptr);
      ready.set_value({w, CurrentThreadId()});
      // A quit message makes GetMessage return 0 and ends the loop; the window is then destroyed
      // on the thread that made it.
      Message m;
      while (GetMessage(m) > 0) DispatchMessage(m);
      DestroyWindow(w);
    });
    // Blocks until the window exists, so both accessors are valid as soon as the constructor
    // returns and need no lock.
    std::tie(window_, threadId_) = started.get();
  }
  ~WindowThread() {
    // The order matters: quit ends the loop, join waits until the window is destroyed, and only
    // then is its class unregistered.
    PostThreadMessage(threadId_, msg::kQuit);
    thread_.join();
    UnregisterWindowClass(className_.c_str(), nullptr);
  }
  WindowHandle window() const { return window_; }
  uint32_t threadId() const { return threadId_; }

 private:
  std::string className_;
  std::thread thread_;
  WindowHandle window_ = kNoWindow;
  uint32_t threadId_ = 0;
};

// A window class of one test, unregistered (which must succeed) at its end.
struct TestClass {
  TestClass(const char* name, WindowProc proc) : name(name) {
    WindowClassInfo info;
    info.name = name;
    info.proc = proc;
    // Kept for the test to assert on, since gtest's ASSERT macros cannot be used in a constructor.
    registered = RegisterWindowClass(info);
  }
  ~TestClass() {
    if (registered) {
      EXPECT_TRUE(UnregisterWindowClass(name, nullptr));
    }
  }
  WindowHandle Make() const { return CreateWindow(name, "", 0, 0, 0, 0, 5, 5, kNoWindow, 0, nullptr, nullptr); }

  // Holds the caller's pointer, not a copy; the text must outlive this object, as the string
  // literals passed here do.
  const char* name;
  bool registered = false;
};

// Makes a window of the class on a thread of its own and answers it; the
// thread then runs rest (with the window) and takes no message unless rest
// does.
WindowHandle MakeOnThread(const TestClass& windowClass, std::thread& thread, std::function<void(WindowHandle)> rest) {
  std::promise<WindowHandle> made;
  std::future<WindowHandle> window = made.get_future();
  // The thread owns the promise: it may still be inside set_value when the
  // window is answered here.
  thread = std::thread([&windowClass, made = std::move(made), rest = std::move(rest)]() mutable {
    // The class is captured by reference, so callers join the thread before the class goes out of
    // scope.
    WindowHandle w = windowClass.Make();
    made.set_value(w);
    rest(w);
  });
  return window.get();
}

LResult DoublingProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code == kAsk) return LResult(wparam * 2);
  return DefWindowProc(w, code, wparam, lparam);
}

std::atomic<WindowHandle> gRelayTarget{kNoWindow};
LResult RelayProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  // Sends back to the thread that is waiting for this very send.
  if (code == kRelay) {
    // User data names a window's partner when set; otherwise the shared gRelayTarget is asked.
    WindowHandle target = GetWindowUserData(w) ? WindowHandle(GetWindowUserData(w)) : gRelayTarget.load();
    LResult r = SendMessage(target, kAsk, wparam) + 1;
    // A posted relay has no return value to read, so its lparam carries the address where the
    // answer is stored.
    if (lparam) reinterpret_cast<std::atomic<LResult>*>(lparam)->store(r);
    return r;
  }
  if (code == kAsk) return LResult(wparam * 10);
  return DefWindowProc(w, code, wparam, lparam);
}

}  // namespace

TEST(MessageQueue, PostToAnotherThreadWakesItsBlockingGet) {
  std::promise<uint32_t> id;
  std::promise<Message> got;
  std::thread receiver([&] {
    // The queue must exist before the id is handed out, because a post to a thread without one
    // fails.
    EnsureMessageQueue();
    id.set_value(CurrentThreadId());
    Message m;
    GetMessage(m);
    got.set_value(m);
  });
  uint32_t tid = id.get_future().get();
  // Gives the receiver time to block in GetMessage; if it is slower, the message simply waits in
  // its queue.
  std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(PostThreadMessage(tid, kAsk, 7, -3));
  Message m = got.get_future().get();
  receiver.join();
  EXPECT_EQ(m.code, kAsk);
  EXPECT_EQ(m.wparam, 7u);
  EXPECT_EQ(m.lparam, -3);
  EXPECT_EQ(m.window, kNoWindow);
}

TEST(MessageQueue, PostToThreadWithoutQueueFails) {
  std::thread quiet([] {});
  quiet.join();
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0u, kAsk));
}

TEST(MessageQueue, SendAcrossThreadsReturnsTheTargetsResult) {
  WindowThread target(DoublingProc);
  EXPECT_EQ(SendMessage(target.window(), kAsk, 21), 42);
  EXPECT_EQ(SendMessage(target.window(), kAsk, 1000), 2000);
}

TEST(MessageQueue, MutualSendsDoNotDeadlock) {
  WindowThread other(RelayProc);
  // other's procedure sends back to this thread while this thread waits for
  // other's answer.
  TestClass local("QueueLocalRelay", RelayProc);
  ASSERT_TRUE(local.registered);
  WindowHandle here = local.Make();
  gRelayTarget = here;
  // The inner kAsk goes to a window of this thread, which is itself waiting here. It is answered
  // from inside this call: 3 gives 30, and the relay adds 1.
  EXPECT_EQ(SendMessage(other.window(), kRelay, 3), 31);

  // Two threads sending to each other at the same moment.
  WindowThread a(RelayProc), b(RelayProc);
  // Both partners must be set before the posts below, or a relay would ask the fallback window
  // instead.
  SetWindowUserData(a.window(), LParam(b.window()));
  SetWindowUserData(b.window(), LParam(a.window()));
  std::atomic<LResult> ra{-1}, rb{-1};
  PostMessage(a.window(), kRelay, 1, LParam(&ra));
  PostMessage(b.window(), kRelay, 2, LParam(&rb));
  // -1 means no answer yet. The wait is bounded to 500 rounds of 10 ms; the expected answers are 1
  // * 10 + 1 = 11 and 2 * 10 + 1 = 21.
  for (int i = 0; i < 500 && (ra < 0 || rb < 0); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(ra.load(), 11);
  EXPECT_EQ(rb.load(), 21);
  DestroyWindow(here);
}

TEST(MessageQueue, SendToEndedThreadOrDestroyedWindowReturnsZero) {
  TestClass shortLived("QueueShortLived", DoublingProc);
  ASSERT_TRUE(shortLived.registered);
  std::promise<void> sendStarted;
  std::thread lazy;
  WindowHandle w = MakeOnThread(shortLived, lazy, [&](WindowHandle) {
    sendStarted.get_future().wait();
    std::this_thread::sleep_for(50ms);  // ends without ever taking the send
  });
  auto result = std::async(std::launch::async, [&] {
    // Lets the window's thread begin its 50 ms sleep just before the send, so the send is normally
    // already waiting when that thread ends.
    sendStarted.set_value();
    return SendMessage(w, kAsk, 5);
  });
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(result.get(), 0);
  lazy.join();
  EXPECT_FALSE(IsWindow(w));
  // The first send lost its receiver while waiting; this one starts with the window already gone.
  EXPECT_EQ(SendMessage(w, kAsk, 5), 0);
}

TEST(MessageQueue, PeekWithAndWithoutRemovalAndQuit) {
  Message m;
  while (PeekMessage(m)) {
  }
  PostThreadMessage(CurrentThreadId(), kAsk, 1);
  // Peeking with false leaves the message queued, so the next peek finds it again and the third
  // finds nothing.
  ASSERT_TRUE(PeekMessage(m, kNoWindow, false));
  EXPECT_EQ(m.code, kAsk);
  ASSERT_TRUE(PeekMessage(m, kNoWindow, true));
  EXPECT_EQ(m.code, kAsk);
  EXPECT_FALSE(PeekMessage(m));

  PostQuitMessage(3);
  EXPECT_EQ(GetMessage(m), 0);
  EXPECT_EQ(m.wparam, 3u);
  PostThreadMessage(CurrentThreadId(), msg::kQuit, 9);
  WindowHandle top = nvx::platform::test::MakeTopLevel();
  EXPECT_EQ(GetMessage(m, top), 0) << "a quit message passes a window filter";
  DestroyWindow(top);
  nvx::platform::test::Pump();
}

TEST(MessageQueue, TranslateTurnsEnterIntoACharacter) {
  WindowHandle top = nvx::platform::test::MakeTopLevel();
  nvx::platform::test::Pump();
  // With the queue already pumped, the next message peeked is the one TranslateMessage adds.
  nvx::platform::test::Recorder::Instance().Clear();
  Message key{top, msg::kKeyDown, key::kReturn, 0, 0};
  EXPECT_TRUE(TranslateMessage(key));
  Message m;
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.code, msg::kChar);
  EXPECT_EQ(m.wparam, 13u);
  EXPECT_FALSE(TranslateMessage(Message{top, msg::kKeyDown, 'A', 0, 0}));
  DestroyWindow(top);
}

TEST(MessageQueue, WaitWakesForTheHandleOrAMessage) {
  Event event(true, false);
  ASSERT_TRUE(event.Valid());
  Message m;
  while (PeekMessage(m)) {
  }
  EXPECT_EQ(WaitForHandleOrMessage(event.Fd(), 30), WaitResult::Timeout);

  uint32_t me = CurrentThreadId();
  std::thread poster([me] {
    std::this_thread::sleep_for(20ms);
    PostThreadMessage(me, kAsk);
  });
  EXPECT_EQ(WaitForHandleOrMessage(event.Fd(), 5000), WaitResult::Message);
  poster.join();
  // The wait reports the message but leaves it queued; it is taken here so that the next wait can
  // report the handle.
  ASSERT_TRUE(PeekMessage(m));

  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    event.Set();
  });
  EXPECT_EQ(WaitForHandleOrMessage(event.Fd(), 5000), WaitResult::Handle);
  setter.join();
  // The wait does not consume the event, which stays set until Reset.
  EXPECT_TRUE(event.IsSet());
  event.Reset();
  EXPECT_FALSE(event.IsSet());
}

TEST(MessageQueue, WaitHandlesSendsWhileWaiting) {
  TestClass target("QueueWaitTarget", DoublingProc);
  ASSERT_TRUE(target.registered);
  WindowHandle here = target.Make();
  Event never;
  auto result = std::async(std::launch::async, [here] { return SendMessage(here, kAsk, 8); });
  // The send is answered inside this wait without ending it: the result is Timeout, not Message,
  // and the sender gets 8 * 2 = 16.
  EXPECT_EQ(WaitForHandleOrMessage(never.Fd(), 300), WaitResult::Timeout);
  EXPECT_EQ(result.get(), 16);
  DestroyWindow(here);
}

TEST(MessageQueue, SendWithTimeoutGivesUpOnABusyThread) {
  TestClass busyClass("QueueBusy", DoublingProc);
  ASSERT_TRUE(busyClass.registered);
  std::promise<void> release;
  std::thread busy;
  WindowHandle w = MakeOnThread(busyClass, busy, [&](WindowHandle w) {
    release.get_future().wait();  // busy elsewhere: takes no messages
    Message m;
    while (PeekMessage(m)) DispatchMessage(m);
    DestroyWindow(w);
  });
  bool completed = true;
  // A result of 0 could also be a real answer, so completed is what tells a timeout apart.
  EXPECT_EQ(SendMessageTimeout(w, kAsk, 4, 0, 50, &completed), 0);
  EXPECT_FALSE(completed);
  release.set_value();
  busy.join();
}
