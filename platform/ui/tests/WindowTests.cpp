/*
 * Checks the window system's behaviour through its public calls: class registration, destruction,
 * geometry, text, focus, threads and requests from the display. Many tests build a few windows,
 * clear the shared recorder, perform one action and compare the logged messages with the expected
 * ones. The fixture starts each test with a drained queue and an empty log, and afterwards
 * destroys the windows the test thread still owns, so tests may leave theirs behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/tests/UiTestSupport.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

namespace {

// Leaves every message to the default handling, so windows using it add nothing to the recorder.
LResult PlainProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  return DefWindowProc(w, code, wparam, lparam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pumping comes before clearing because handling leftover messages can itself add to the log.
    Pump();
    Recorder::Instance().Clear();
  }
  void TearDown() override {
    for (WindowHandle w : GetTopLevelWindows())
      if (GetWindowThreadId(w) == CurrentThreadId()) DestroyWindow(w);
    Pump();
  }
};

}  // namespace

TEST_F(WindowTest, ClassRegisteredTwiceFailsUntilUnregistered) {
  // Only the addresses of these two matter: they act as two distinct owners of a class.
  int instanceA = 0, instanceB = 0;
  WindowClassInfo info;
  info.name = "TwiceClass";
  info.proc = PlainProc;
  info.instance = &instanceA;
  EXPECT_TRUE(RegisterWindowClass(info));
  EXPECT_FALSE(RegisterWindowClass(info));
  info.name = "twiceclass";
  EXPECT_FALSE(RegisterWindowClass(info)) << "names compare ignoring case";
  EXPECT_FALSE(UnregisterWindowClass("TwiceClass", &instanceB)) << "only the registering instance may remove it";
  WindowHandle w = CreateWindow("TwiceClass", "", 0, 0, 0, 0, 10, 10, kNoWindow, 0, &instanceA, nullptr);
  ASSERT_NE(w, kNoWindow);
  EXPECT_FALSE(UnregisterWindowClass("TwiceClass", &instanceA)) << "a window of the class still exists";
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterWindowClass("TwiceClass", &instanceA));
  info.name = "TwiceClass";
  EXPECT_TRUE(RegisterWindowClass(info));
  EXPECT_TRUE(UnregisterWindowClass("TwiceClass", &instanceA));
  EXPECT_FALSE(UnregisterWindowClass(kButtonClass, nullptr)) << "standard controls stay";
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 0, 1, 1, kNoWindow, 0, nullptr, nullptr), kNoWindow);
}

TEST_F(WindowTest, DestroyingAWindowDestroysChildrenFirstEachWithItsDestroyMessage) {
  WindowHandle top = MakeTopLevel();
  WindowHandle child = MakeControl(top, RecorderClass(), "", 0, 0, 0, 50, 50, 1);
  WindowHandle grandchild = MakeControl(child, RecorderClass(), "", 0, 0, 0, 10, 10, 2);
  WindowHandle sibling = MakeControl(top, kButtonClass, "B", 0, 60, 0, 50, 20, 3);
  // With the popup style the window passed as parent becomes the owner, so the popup has an owner
  // but no parent.
  WindowHandle owned = CreateWindow(RecorderClass(), "Owned", style::kPopup, 0, 0, 0, 20, 20, top, 0, nullptr, nullptr);
  EXPECT_EQ(GetOwner(owned), top);
  EXPECT_EQ(GetParent(owned), kNoWindow);
  Recorder::Instance().Clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<WindowHandle> destroyed;
  for (const Logged& m : Recorder::Instance().Take())
    if (m.code == msg::kDestroy) destroyed.push_back(m.window);
  // The owned popup goes first, then each child before its parent. The button is destroyed too,
  // but its class does not record, so it is absent here and checked through IsWindow below.
  EXPECT_EQ(destroyed, (std::vector<WindowHandle>{owned, grandchild, child, top}));
  for (WindowHandle w : {top, child, grandchild, sibling, owned}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, MoveAndSizeReportClientSizeAndPosition) {
  WindowHandle top = MakeTopLevel(300, 200);
  Rect client = GetClientRect(top);
  Rect outer = GetWindowRect(top);
  EXPECT_EQ(outer.Width(), 300);
  // Adding the frame to the client area must lead back to the outer width the window was made
  // with.
  EXPECT_EQ(AdjustWindowRect(client, GetWindowStyle(top), 0).Width(), 300);
  WindowHandle child = MakeControl(top, RecorderClass(), "", 0, 5, 6, 40, 30, 1, exstyle::kClientEdge);
  // The client edge takes 2 pixels on each side: 40 - 4 = 36 and 30 - 4 = 26.
  EXPECT_EQ(GetClientRect(child), (Rect{0, 0, 36, 26}));
  Recorder::Instance().Clear();
  ASSERT_TRUE(MoveWindow(child, 10, 20, 100, 50, true));
  bool sized = false, moved = false;
  for (const Logged& m : Recorder::Instance().Take()) {
    if (m.window != child) continue;
    // The size message carries the client size, width in the low word and height in the high one:
    // 100 - 4 = 96 and 50 - 4 = 46. If several arrive, the last one decides.
    if (m.code == msg::kSize) sized = LowWord(m.lparam) == 96 && HighWord(m.lparam) == 46;
    // The position is that of the client area's corner, inside the edge: 10 + 2 = 12 and 20 + 2 =
    // 22.
    if (m.code == msg::kMove) moved = LowSigned(m.lparam) == 12 && HighSigned(m.lparam) == 22;
  }
  EXPECT_TRUE(sized);
  EXPECT_TRUE(moved);
  Point p = ClientToScreen(child, {0, 0});
  Point tp = ClientToScreen(top, {12, 22});
  EXPECT_EQ(p, tp);
  // The child now covers x from 10 to 110 and y from 20 to 70, so (15, 25) hits it and (250, 150)
  // falls through to the top-level window.
  EXPECT_EQ(WindowFromPoint(top, {15, 25}), child);
  EXPECT_EQ(WindowFromPoint(top, {250, 150}), top);
  EXPECT_FALSE(GetDesktopRect().IsEmpty());
}

TEST_F(WindowTest, TextIdsAndUserData) {
  WindowHandle top = MakeTopLevel();
  WindowHandle b = MakeControl(top, kButtonClass, "&Shutdown", 0, 0, 0, 50, 20, 42);
  EXPECT_EQ(GetDlgItem(top, 42), b);
  EXPECT_EQ(GetControlId(b), 42);
  EXPECT_EQ(GetWindowText(b), "&Shutdown");
  EXPECT_TRUE(SetWindowText(b, "Quit"));
  EXPECT_EQ(GetWindowText(b), "Quit");
  // Room for two characters and the terminator: "Quit" is cut to "Qu", and the returned length
  // leaves the terminator out.
  char buffer[3];
  EXPECT_EQ(SendMessage(b, msg::kGetText, sizeof buffer, LParam(buffer)), 2);
  EXPECT_STREQ(buffer, "Qu");
  SetWindowUserData(b, 1234);
  EXPECT_EQ(GetWindowUserData(b), 1234);
  EXPECT_TRUE(EnableWindow(b, false) == false);
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_EQ(GetClassName(b), "BUTTON");
}

TEST_F(WindowTest, FocusIsSetLostAndPassedOn) {
  WindowHandle top = MakeTopLevel();
  WindowHandle a = MakeControl(top, RecorderClass(), "", 0, 0, 0, 10, 10, 1);
  WindowHandle b = MakeControl(top, RecorderClass(), "", 0, 20, 0, 10, 10, 2);
  SetFocus(a);
  // Cleared after the first focus change, so the log begins with the messages of the second.
  Recorder::Instance().Clear();
  EXPECT_EQ(SetFocus(b), a);
  auto log = Recorder::Instance().Take();
  // An assertion that ends the test, since the lines below index the first two records.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].window, a);
  EXPECT_EQ(log[0].code, msg::kKillFocus);
  EXPECT_EQ(log[1].window, b);
  EXPECT_EQ(log[1].code, msg::kSetFocus);
  EXPECT_EQ(GetFocus(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), top) << "the focus falls back to the parent";
}

TEST_F(WindowTest, ThreadsEachRunTheirOwnWindowsAndLoops) {
  constexpr int kThreads = 4;
  constexpr uint32_t kPing = msg::kUser + 5;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  // Sized before the first thread starts and not resized later, so each thread can safely use its
  // own element by reference.
  std::vector<std::promise<WindowHandle>> made(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      WindowHandle w = MakeTopLevel();
      WindowHandle c = MakeControl(w, kButtonClass, "x", 0, 0, 0, 20, 20, 1);
      // Published only once both windows exist, so the ping cannot arrive before the thread is
      // ready to compare handles.
      made[i].set_value(w);
      Message m;
      while (GetMessage(m) > 0) {
        if (m.code == kPing && m.window == w && GetWindowThreadId(c) == CurrentThreadId()) {
          ++answered;
          // Ends only this thread's GetMessage loop; the ping itself still goes on to
          // DispatchMessage.
          PostQuitMessage(0);
        }
        DispatchMessage(m);
      }
      DestroyWindow(w);
    });
  }
  for (int i = 0; i < kThreads; ++i) {
    // Blocks until the thread has made its window, so the handle is valid when the ping is posted.
    WindowHandle w = made[i].get_future().get();
    EXPECT_NE(GetWindowThreadId(w), CurrentThreadId());
    EXPECT_TRUE(PostMessage(w, kPing));
  }
  // Joining comes before the count is read, and also before the locals the threads refer to go out
  // of scope.
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered.load(), kThreads);
}

TEST_F(WindowTest, CallsFromAnotherThreadRunOnTheOwningThread) {
  WindowHandle top = MakeTopLevel();
  WindowHandle child = MakeControl(top, RecorderClass(), "", 0, 0, 0, 10, 10, 1);
  // These calls need the thread that owns the windows to handle messages. The test therefore pumps
  // while it waits for the result; blocking on the future at once could leave both threads waiting
  // for each other.
  auto done = std::async(std::launch::async, [&] {
    MoveWindow(child, 5, 5, 30, 30, true);
    SetWindowText(top, "Renamed");
    UpdateWindow(top);
    return GetClientRect(child).Width();
  });
  while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Pump();
  // This child has no client edge, so its client width equals the full width of 30.
  EXPECT_EQ(done.get(), 30);
  EXPECT_EQ(GetWindowText(top), "Renamed");
  uint32_t me = CurrentThreadId();
  bool sizeOnOwner = false;
  for (const Logged& m : Recorder::Instance().Take())
    if (m.window == child && m.code == msg::kSize) sizeOnOwner = GetWindowThreadId(child) == me;
  EXPECT_TRUE(sizeOnOwner);
}

TEST_F(WindowTest, CloseRequestAndDroppedFilesArrive) {
  WindowHandle top = MakeTopLevel(300, 200, exstyle::kAcceptFiles);
  Pump();
  Recorder::Instance().Clear();
  DisplayCloseRequest(top);
  DisplayDropFiles(top, {"/tmp/a.bmp", "/tmp/b.bmp"}, 10, 10);
  std::vector<std::string> paths;
  bool closed = false;
  Message m;
  // An own loop in place of Pump, so that each message can be inspected before it is dispatched.
  // The paths are copied out at that point, so the check does not depend on how long the
  // DroppedFiles record lives.
  while (PeekMessage(m)) {
    if (m.code == msg::kDropFiles) paths = reinterpret_cast<const DroppedFiles*>(m.lparam)->paths;
    if (m.code == msg::kClose) closed = true;
    DispatchMessage(m);
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/a.bmp", "/tmp/b.bmp"}));
  EXPECT_TRUE(IsWindow(top)) << "the recorder ignores the close request";
}
