// The raw-input steps reach a window by the route of real input: the raw
// input stream sees them in order with the window's client coordinates, and
// the window itself gets its mouse and key messages.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/input/RawInput.h"
#include "testing/WindowThread.h"

namespace nvx::platform {
namespace {

using automation::ScriptRunner;
using automation::ScriptStep;

constexpr const char* kTitle = "Raw Target";

std::mutex gLock;  // guards gSeen: listeners run on the delivering thread
std::vector<RawInputEvent> gSeen;

void Remember(void*, const RawInputEvent& event) {
  std::lock_guard guard(gLock);
  gSeen.push_back(event);
}

class RawStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ForgetHeard();
    // Emptied before the listener is added, so events from an earlier test cannot be counted in
    // this one.
    gSeen.clear();
    thread_ = std::make_unique<test::WindowThread>([this] { top_ = test::MakeListener(kTitle, 300, 200); });
    // The listener is tied to top_, which the callback given to the window thread sets, so the
    // thread has to be created first.
    listener_ = AddRawInputListener(top_, Remember, nullptr);
  }
  void TearDown() override {
    // The listener goes before the thread that owns its window is torn down.
    RemoveRawInputListener(listener_);
    thread_.reset();
  }
  // The whole script is parsed before any step runs, so one bad line means that nothing is sent.
  // Only the parser receives error: if a step fails while running, this returns false and the text
  // stays as it was.
  bool Run(const std::string& script, std::string* error) {
    std::vector<ScriptStep> steps;
    return automation::ParseScript(script, steps, error) && ScriptRunner::Run(steps);
  }

  std::unique_ptr<test::WindowThread> thread_;
  WindowHandle top_ = kNoWindow;
  int listener_ = 0;
};

// Nine steps make twelve events. A mouse-down first sends a move to its point, a mouse-up sends no
// move, and click-at becomes move, down and up with button 1. Key names arrive in upper case, so
// "lshift" is seen as "LSHIFT" and "a" as "A".
TEST_F(RawStepsTest, StepsArriveInOrderWithTheirPointsButtonsAndNames) {
  std::string error;
  ASSERT_TRUE(
      Run("mouse-move \"Raw Target\" 10 20\n"
          "mouse-down \"Raw Target\" 11 21 2\n"
          "mouse-up \"Raw Target\" 12 22 2\n"
          "click-at \"Raw Target\" 30 40\n"
          "key-down \"Raw Target\" lshift\n"
          "key-down \"Raw Target\" A\n"
          "key-up \"Raw Target\" a\n"
          "key-up \"Raw Target\" LSHIFT\n"
          "key-down \"Raw Target\" ,\n",
          &error))
      << error;
  struct Expected {
    RawInputKind kind;
    int x, y, button;
    const char* key;
  };
  const Expected expected[] = {
      {RawInputKind::MouseMove, 10, 20, 0, ""}, {RawInputKind::MouseMove, 11, 21, 0, ""},
      {RawInputKind::MouseDown, 11, 21, 2, ""}, {RawInputKind::MouseUp, 12, 22, 2, ""},
      {RawInputKind::MouseMove, 30, 40, 0, ""}, {RawInputKind::MouseDown, 30, 40, 1, ""},
      {RawInputKind::MouseUp, 30, 40, 1, ""},   {RawInputKind::KeyDown, 0, 0, 0, "LSHIFT"},
      {RawInputKind::KeyDown, 0, 0, 0, "A"},    {RawInputKind::KeyUp, 0, 0, 0, "A"},
      {RawInputKind::KeyUp, 0, 0, 0, "LSHIFT"}, {RawInputKind::KeyDown, 0, 0, 0, ","},
  };
  // Held for the rest of the test, since the listener may append from another thread.
  std::lock_guard guard(gLock);
  // The sizes must match before the loop, which uses indices of gSeen to read expected.
  ASSERT_EQ(gSeen.size(), std::size(expected));
  for (size_t i = 0; i < gSeen.size(); ++i) {
    const RawInputEvent& e = gSeen[i];
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_STREQ(e.key, expected[i].key) << i;
    // Key events are not checked for point and button; the zeros in their table rows are only
    // fillers.
    if (e.kind != RawInputKind::KeyDown && e.kind != RawInputKind::KeyUp) {
      EXPECT_EQ(e.x, expected[i].x) << i;
      EXPECT_EQ(e.y, expected[i].y) << i;
      EXPECT_EQ(e.button, expected[i].button) << i;
    }
    if (i > 0) {
      // Serials must rise strictly, while neighbouring events may share a tick. Ticks are compared
      // as distances from the first event, which keeps the order right if an unsigned tick counter
      // wraps during the test.
      EXPECT_GT(e.serial, gSeen[i - 1].serial) << i;
      EXPECT_GE(e.tick - gSeen[0].tick, gSeen[i - 1].tick - gSeen[0].tick) << i;
    }
  }
}

TEST_F(RawStepsTest, TheWindowGetsItsKeyMessagesToo) {
  std::string error;
  ASSERT_TRUE(Run("key-down \"Raw Target\" ESC\nkey-up \"Raw Target\" ESC\n", &error)) << error;
  // Waits instead of looking once, because the window handles its messages on its own thread. 0x1B
  // is the character code of Escape.
  EXPECT_TRUE(test::WaitHeard([](const std::vector<test::Heard>& heard) {
    for (const test::Heard& h : heard)
      if (h.code == msg::kChar && h.wparam == WParam(0x1B)) return true;  // made from the key-down
    return false;
  }));
}

TEST_F(RawStepsTest, BadStepsAreRefusedWhenTheScriptIsRead) {
  // In order: a missing y, a button number that is not accepted, an x that is not a number, an
  // unknown key name and a missing key name.
  const char* bad[] = {"mouse-move \"Raw Target\" 10", "mouse-down \"Raw Target\" 1 2 4", "click-at \"Raw Target\" x 2",
                       "key-down \"Raw Target\" NOSUCHKEY", "key-up \"Raw Target\""};
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(automation::ParseScript(line, steps, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST_F(RawStepsTest, AStepForAMissingWindowFails) {
  ScriptStep step;
  std::string error;
  // Parsing succeeds because the title is not looked up at this stage; the missing window shows
  // only when the step runs, and the error has to name it.
  ASSERT_TRUE(automation::ParseStep("key-down \"No Such Window\" ESC", step, &error)) << error;
  EXPECT_FALSE(ScriptRunner::RunStep(step, &error));
  EXPECT_NE(error.find("No Such Window"), std::string::npos);
}

TEST(RawInput, ARemovedListenerHearsNothingMoreAndOthersKeepTheirOrder) {
  // Static because the lambdas below capture nothing and so can only reach a variable with static
  // storage. It keeps its contents if the test is repeated in one process, hence the clear.
  static std::vector<int> heard;
  heard.clear();
  auto first = [](void*, const RawInputEvent& e) { heard.push_back(int(e.x)); };
  auto second = [](void*, const RawInputEvent& e) { heard.push_back(-int(e.x)); };
  const int a = AddRawInputListener(77, first, nullptr);
  const int b = AddRawInputListener(77, second, nullptr);
  const int other = AddRawInputListener(78, first, nullptr);
  // Both listeners on 77 hear x = 5 in the order they were added, giving 5 and -5; the one on 78
  // would show up as a second 5. With a removed, x = 6 adds only -6, and x = 7 adds nothing.
  DeliverRawMouse(77, MouseAction::Move, MouseButton::None, 5, 0);
  RemoveRawInputListener(a);
  DeliverRawMouse(77, MouseAction::Move, MouseButton::None, 6, 0);
  RemoveRawInputListener(b);
  RemoveRawInputListener(other);
  DeliverRawMouse(77, MouseAction::Move, MouseButton::None, 7, 0);
  EXPECT_EQ(heard, (std::vector<int>{5, -5, -6}));
}

}  // namespace
}  // namespace nvx::platform
