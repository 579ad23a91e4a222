// Two program threads using the GUI at once: one draws frames, the other
// changes the tree through IGui and the classes' tables; the GUI lock keeps
// every call whole, and calls made inside a frame or a listener re-enter it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

using test::GuiFixture;

constexpr int kRounds = 3000;
constexpr int kMaxWindows = 5;
constexpr int kMaxStandingRows = 24;
constexpr auto kFrameTimeout = std::chrono::seconds(60);

// True when another thread could take the GUI lock now.
bool OtherThreadCanLock() {
  bool taken = false;
  std::thread probe([&] {
    taken = GuiLock().TryLock();
    if (taken) GuiLock().Unlock();
  });
  probe.join();
  return taken;
}

class GuiLockTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_TRUE(test::UseTestControllers());
    device = DeviceTable();
    PanelParams panel{.fill = 1, .background = 0, .sprite = -1};
    desktop = Create(GUI_PANEL, nullptr, 0, 0, 800, 600, &panel);
    gui->SetDesktop(desktop);
  }

  // A window (not draggable, no close box) holding a list that fills it.
  GuiObject* WindowWithList(float x, float y, GuiObject** list) {
    WindowParams window{.style = 0, .background = 0};
    GuiObject* made = Create(GUI_WINDOW, desktop, x, y, 180, 140, &window);
    ListParams params{.sortMode = LIST_UNSORTED, .capacity = 4, .multiSelect = 0, .opaque = 1};
    *list = Create(GUI_LIST, made, 4, 4, 160, 110, &params);
    return made;
  }
  IListBox* Lists(GuiObject* list) { return static_cast<IListBox*>(gui->GetClassI(list)); }

  IGuiDevice* device = nullptr;
  GuiObject* desktop = nullptr;
};

// --- frames on one thread, changes on another --------------------------------

struct MadeWindow {
  GuiObject* window;
  GuiObject* list;
  int round;  // the round that made it, in its rows' texts
  int rows;
  float x, y;
};

// Keeps the two threads in step without fixed sleeps: the changing thread
// waits for a frame after the one it saw, the drawing thread stays at most
// kFramesAhead frames ahead of the rounds (so each round overlaps a frame).
class Pacer {
 public:
  static constexpr long kFramesAhead = 2;

  // After a frame; false when told to stop.
  bool FrameDone() {
    std::unique_lock<std::mutex> hold(mutex_);
    ++frames_;
    changed_.notify_all();
    changed_.wait_for(hold, kFrameTimeout, [&] { return stop_ || frames_ - rounds_ < kFramesAhead; });
    return !stop_;
  }
  // False when no frame after `seen` came within the time-out.
  bool WaitBeyond(long seen, long* now) {
    std::unique_lock<std::mutex> hold(mutex_);
    const bool came = changed_.wait_for(hold, kFrameTimeout, [&] { return frames_ > seen; });
    *now = frames_;
    return came;
  }
  void RoundDone() {
    Change([&] { ++rounds_; });
  }
  void Stop() {
    Change([&] { stop_ = true; });
  }
  long Frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }

 private:
  void Change(const std::function<void()>& change) {
    std::lock_guard<std::mutex> hold(mutex_);
    change();
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  long frames_ = 0, rounds_ = 0;
  bool stop_ = false;
};

class ConcurrentUse : public GuiLockTest {
 protected:
  void SetUp() override {
    GuiLockTest::SetUp();
    standingWindow = WindowWithList(300, 300, &standingList);
  }

  // Clicks (press and release at one point, so nothing is dragged) all over
  // the screen, one per frame, until told to stop.
  void DriveFrames() {
    uint32_t time = 100;
    for (int i = 0;; ++i) {
      time += 20;
      MoveMouseTo(static_cast<float>(10 + (i * 37) % 780), static_cast<float>(10 + (i * 53) % 580), time);
      MouseButton(0, false, time);
      MouseButton(0, true, time + 1);
      {
        platform::LockGuard hold(GuiLock());  // the fakes are read by GUI calls of both threads
        test::SetTestTime(time + 1);
        if (i % 64 == 0) test::RecordingEngine::ClearCalls();
      }
      device->RenderFrame(time + 1);
      if (!pacer.FrameDone()) return;
    }
  }

  // One round of what a second program does while the frames run.
  void ChangeTree(int round) {
    if (made.size() >= kMaxWindows) {
      gui->DestroyObject(made.front().window);
      made.pop_front();
    }
    MadeWindow next{};
    next.round = round;
    next.x = static_cast<float>((round * 13) % 600);
    next.y = static_cast<float>((round * 7) % 400);
    next.window = WindowWithList(next.x, next.y, &next.list);
    next.rows = 1 + round % 5;
    for (int k = 0; k < next.rows; ++k) Lists(next.list)->AddItem(next.list, RowText(round, k).c_str(), -1);
    made.push_back(next);

    MadeWindow& moved = made[round % made.size()];
    moved.x = static_cast<float>((round * 29) % 620);
    moved.y = static_cast<float>((round * 31) % 460);
    gui->SetX(moved.window, moved.x);
    gui->SetY(moved.window, moved.y);
    gui->BringToFront(moved.window);
    Lists(moved.list)->SetSelection(moved.list, round % moved.rows);

    FillStandingList(round);
    gui->SetFocus(round % 2 ? moved.list : standingList);
  }

  void FillStandingList(int round) {
    IListBox* lists = Lists(standingList);
    lists->AddItem(standingList, RowText(round, 0).c_str(), -1);
    standingRows.push_back(RowText(round, 0));
    if (standingRows.size() > kMaxStandingRows) {
      lists->RemoveItem(standingList, 0);
      standingRows.pop_front();
    }
  }

  static std::string RowText(int round, int row) { return std::to_string(round) + "." + std::to_string(row); }

  // The desktop's children, each once and each naming the desktop as parent.
  std::set<GuiObject*> DesktopChildren() {
    std::set<GuiObject*> children;
    for (int n = 0; GuiObject* child = gui->GetChild(desktop, n); ++n) {
      EXPECT_TRUE(children.insert(child).second) << "child " << n << " listed twice";
      EXPECT_EQ(gui->GetParent(child), desktop);
    }
    return children;
  }

  void ExpectRows(GuiObject* list, const std::vector<std::string>& rows) {
    ASSERT_EQ(Lists(list)->GetItemCount(list), static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(std::string(Lists(list)->GetItemText(list, int(k))), rows[k]);
  }

  bool Reachable(GuiObject* object) {
    for (GuiObject* up = object; up; up = gui->GetParent(up))
      if (up == desktop) return true;
    return false;
  }

  GuiObject* standingWindow = nullptr;
  GuiObject* standingList = nullptr;
  std::deque<MadeWindow> made;
  std::deque<std::string> standingRows;
  Pacer pacer;
};

TEST_F(ConcurrentUse, FramesOnOneThreadAndTreeChangesOnAnotherLeaveAConsistentTree) {
  std::thread frames([this] { DriveFrames(); });
  long seen = 0;
  bool framesCame = true;
  for (int round = 0; round < kRounds && framesCame; ++round) {
    framesCame = pacer.WaitBeyond(seen, &seen);
    ChangeTree(round);
    pacer.RoundDone();
  }
  pacer.Stop();
  frames.join();
  ASSERT_TRUE(framesCame) << "the frame thread stopped drawing";
  EXPECT_GE(pacer.Frames(), kRounds);

  std::set<GuiObject*> expected{standingWindow};
  for (const MadeWindow& m : made) expected.insert(m.window);
  EXPECT_EQ(DesktopChildren(), expected);
  for (const MadeWindow& m : made) {
    EXPECT_EQ(gui->GetChild(m.window, 0), m.list);
    EXPECT_EQ(gui->GetParent(m.list), m.window);
    EXPECT_EQ(gui->GetX(m.window), m.x);
    EXPECT_EQ(gui->GetY(m.window), m.y);
    std::vector<std::string> rows;
    for (int k = 0; k < m.rows; ++k) rows.push_back(RowText(m.round, k));
    ExpectRows(m.list, rows);
  }
  ExpectRows(standingList, {standingRows.begin(), standingRows.end()});
  GuiObject* focus = gui->GetFocus();
  EXPECT_TRUE(!focus || Reachable(focus)) << "the focus is an object outside the tree";
}

// --- holding and re-entering ------------------------------------------------

struct Probe {
  IGui* gui;
  GuiObject* expectedParent;
  int calls = 0;
  bool heldAgainstOthers = true;
  bool reentered = true;
};

int32_t ProbeLock(GuiObject* object, int32_t, int32_t, void* user) {
  auto* probe = static_cast<Probe*>(user);
  ++probe->calls;
  probe->heldAgainstOthers = probe->heldAgainstOthers && !OtherThreadCanLock();
  probe->reentered = probe->reentered && probe->gui->GetParent(object) == probe->expectedParent;
  return 0;
}

// Each way into a listener: the listener sees the lock held against other
// threads, and its own IGui call on the same thread goes through.
TEST_F(GuiLockTest, AListenerRunsHoldingTheLockAndMayCallInAgain) {
  GuiObject* list = nullptr;
  GuiObject* window = WindowWithList(100, 100, &list);
  Lists(list)->AddItem(list, "first", -1);
  Lists(list)->AddItem(list, "second", -1);
  GuiRect row{};
  gui->GetScreenRect(list, &row);
  const struct {
    const char* way;
    std::function<void()> call;
  } cases[] = {
      {"IGui Notify", [&] { gui->Notify(list, 1, 0); }},
      {"IListBox SetSelection", [&] { Lists(list)->SetSelection(list, 1); }},
      {"a click inside RenderFrame",
       [&] {
         MoveMouseTo(row.x1 + 5, row.y1 + 3, 200);
         MouseButton(0, false, 200);
         MouseButton(0, true, 201);
         test::SetTestTime(201);
         device->RenderFrame(201);
       }},
  };
  for (const auto& c : cases) {
    Probe probe{gui, window};
    ASSERT_GT(gui->AddListener(list, ProbeLock, &probe), 0) << c.way;
    c.call();
    gui->RemoveListener(list, ProbeLock);
    EXPECT_GT(probe.calls, 0) << c.way;
    EXPECT_TRUE(probe.heldAgainstOthers) << c.way;
    EXPECT_TRUE(probe.reentered) << c.way;
    EXPECT_TRUE(OtherThreadCanLock()) << c.way << ": the lock is still held after the call";
  }
}

}  // namespace
}  // namespace nvx::kvwindows
