// Mouse input meets the windows as the program has left them when it takes
// the input, not as they were when the input arrived.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/tests/UiTestSupport.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

namespace {

constexpr int kFirst = 31, kSecond = 32;

class InputRoutingTest : public TopLevelTest {
 public:
  WindowHandle Button(const char* text, int x, int id) {
    return MakeControl(top_, kButtonClass, text, style::kTabStop, x, 10, 90, 40, id);
  }

 protected:
  // Ids of the controls that reported a click.
  std::vector<int> Clicked() {
    std::vector<int> ids;
    for (const Logged& m : Recorder::Instance().Commands())
      if (HighWord(LParam(m.wparam)) == notify::kButtonClicked) ids.push_back(LowWord(LParam(m.wparam)));
    return ids;
  }
  void PostClick(int x, int y) {
    DisplayMouse(top_, MouseAction::Down, MouseButton::Left, x, y, 0);
    DisplayMouse(top_, MouseAction::Up, MouseButton::Left, x, y, 0);
  }
};

struct LateChange {
  const char* what;
  std::function<void(InputRoutingTest&)> change;  // runs after the click arrived, before it is taken
  std::vector<int> clicked;
};

}  // namespace

TEST_F(InputRoutingTest, AClickGoesToTheControlUnderThePointerWhenTheClickIsTaken) {
  const LateChange cases[] = {
      {"the control is made after the click arrived",
       [](InputRoutingTest& t) { t.Button("First", 10, kFirst); },
       {kFirst}},
      {"another control moved under the pointer",
       [](InputRoutingTest& t) {
         WindowHandle first = t.Button("First", 10, kFirst);
         WindowHandle second = t.Button("Second", 200, kSecond);
         MoveWindow(first, 200, 100, 90, 40, true);
         MoveWindow(second, 10, 10, 90, 40, true);
       },
       {kSecond}},
      {"the control under the pointer was disabled",
       [](InputRoutingTest& t) { EnableWindow(t.Button("First", 10, kFirst), false); },
       {}},
  };
  for (const LateChange& c : cases) {
    SCOPED_TRACE(c.what);
    for (WindowHandle child : GetChildWindows(top_)) DestroyWindow(child);
    Pump();
    Recorder::Instance().Clear();
    PostClick(50, 30);
    c.change(*this);
    Pump();
    EXPECT_EQ(Clicked(), c.clicked);
  }
}

TEST_F(InputRoutingTest, InputQueuedBehindAPressFollowsTheCaptureThePressTakes) {
  WindowHandle first = Button("First", 10, kFirst);
  Pump();
  // Pressed, dragged off and released elsewhere before the program ran once:
  // the button that took the mouse on the press sees the move and the release.
  DisplayMouse(top_, MouseAction::Down, MouseButton::Left, 50, 30, 0);
  DisplayMouse(top_, MouseAction::Move, MouseButton::None, 300, 250, 0);
  DisplayMouse(top_, MouseAction::Up, MouseButton::Left, 300, 250, 0);
  Pump();
  EXPECT_TRUE(Clicked().empty());
  EXPECT_EQ(GetCapture(), kNoWindow) << "the release let go of the mouse";
  EXPECT_EQ(SendMessage(first, bm::kGetState) & 4, 0) << "the button is not left pressed";

  PostClick(50, 30);
  Pump();
  EXPECT_EQ(Clicked(), std::vector<int>{kFirst}) << "the next click works as usual";
}

TEST_F(InputRoutingTest, AWindowOfAnotherThreadUnderThePointerGetsTheInputOnItsThread) {
  // A child made by another thread belongs to that thread; input for it is
  // passed on to that thread's queue.
  std::atomic<WindowHandle> child{kNoWindow};
  std::atomic<uint32_t> handledOn{0};
  std::atomic<bool> stop{false};
  uint32_t workerId = 0;
  std::thread worker([&] {
    workerId = CurrentThreadId();
    child = Button("Worker", 10, kFirst);
    while (!stop) {
      WaitForHandleOrMessage(-1, 20);
      Message m;
      while (PeekMessage(m)) {
        if (m.code == msg::kLeftDown) handledOn = CurrentThreadId();
        DispatchMessage(m);
      }
    }
  });
  // This thread keeps taking its messages: the worker's window sends to
  // its parent here while it is made and clicked.
  auto pumpUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      Pump();
      WaitForHandleOrMessage(-1, 10);
    }
  };
  pumpUntil([&] { return child != kNoWindow; });
  PostClick(50, 30);
  pumpUntil([&] { return handledOn != 0; });
  DestroyWindow(child);  // carried out on the worker's thread
  stop = true;
  worker.join();
  EXPECT_NE(handledOn.load(), 0u);
  EXPECT_EQ(handledOn.load(), workerId);
}
