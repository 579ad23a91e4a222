/*
 * Runs RenderFrame at chosen kernel times and reads back the recorded engine calls, object draws
 * and mouse updates. Between BeginFrame and EndFrame the screen is cleared or the desktop tree
 * drawn, then the modal object, and the cursor comes last. With settings.fromEngine the engine is
 * told the cursor's position and new sprites; without it the frame draws the sprite itself. The
 * device remembers the last frame's time, so the order of the frames within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Frame = GuiFixture;

// Lines keeps the named calls alone, in the order they were made, so a test can compare a whole
// sequence and ignore the other calls.
const std::initializer_list<std::string_view> kFrameCalls = {"BeginFrame", "Clear",        "SetClip",
                                                             "DrawSprite", "SetCursorPos", "EndFrame"};

TEST_F(Frame, WithoutADesktopTheScreenIsClearedAndTheCursorDrawnLast) {
  Device().settings.fromEngine = false;
  RenderFrame(10);
  EXPECT_THAT(RecordingEngine::Lines(kFrameCalls), ElementsAre("BeginFrame()", "Clear({0 0 0 1})", "SetClip(null)",
                                                               "DrawSprite(200, -1, -2)", "EndFrame()"));
}

TEST_F(Frame, WithTheEnginesCursorASecondInputPassRunsAtTheKernelTime) {
  ASSERT_TRUE(UseTestControllers());
  SetTestTime(130);
  // The two times differ so that the updates below tell the passes apart: 100 is the frame's time,
  // 130 the kernel's.
  RenderFrame(100);
  EXPECT_THAT(RecordingEngine::Lines(kFrameCalls), ElementsAre("BeginFrame()", "SetCursorPos(0, 0)", "Clear({0 0 0 1})",
                                                               "SetCursorPos(0, 0)", "SetClip(null)", "EndFrame()"));
  std::vector<std::string> updates;
  // rfind limited to position 0 is a test for the prefix.
  for (const std::string& call : TestMouse().Calls())
    if (call.rfind("Update", 0) == 0) updates.push_back(call);
  EXPECT_THAT(updates, ElementsAre("Update(100)", "Update(130)"));
}

TEST_F(Frame, TheFrameStepIsKeptForATimeNotLaterThanTheLastFrame) {
  struct Step {
    uint32_t time;
    // 500 units make a second: 750 - 500 gives 0.5. The repeated 750 and the earlier 600 keep that
    // step and leave the last time at 750, so 850 gives 100 / 500 = 0.2; counted from 600 it would
    // be 0.5.
    float expected;
  } steps[] = {{500, 1.0f}, {750, 0.5f}, {750, 0.5f}, {600, 0.5f}, {850, 0.2f}};
  for (const Step& step : steps) {
    RecordingEngine::ClearCalls();
    RenderFrame(step.time);
    EXPECT_FLOAT_EQ(gui->GetFrameTime(), step.expected) << step.time;
    EXPECT_EQ(RecordingEngine::Count("EndFrame"), 1);  // a frame is drawn all the same
  }
  EXPECT_EQ(Device().lastFrameTime, 850u);
}

TEST_F(Frame, TheModalObjectIsDrawnOverTheDesktopTree) {
  GuiObject* desktop = MakeDesktop();
  Recorded("window", desktop, 10, 10, 50, 50);
  // Without a parent the box is not in the desktop's tree, so its draw can come from the modal
  // object alone.
  GuiObject* box = Recorded("box", nullptr, 100, 100, 50, 50);
  gui->PushModal(box);
  RecordingClass::ClearLog();
  RenderFrame(10);
  EXPECT_THAT(RecordingClass::LogOf(""),
              ElementsAre("desktop Draw [0 0 799 599]", "window Draw [10 10 59 59]", "box Draw [100 100 149 149]"));
  EXPECT_EQ(RecordingEngine::Count("Clear"), 0);
}

TEST_F(Frame, ADestroyedDesktopOrModalObjectIsNeverDrawnAgain) {
  GuiObject* desktop = MakeDesktop();
  GuiObject* box = Recorded("box", desktop, 100, 100, 50, 50);
  gui->PushModal(box);
  RenderFrame(10);
  // The box is a child of the desktop and modal as well, so destroying it has to end both ties, or
  // the next frame would reach a dead object.
  gui->DestroyObject(box);
  RecordingClass::ClearLog();
  RenderFrame(20);
  EXPECT_THAT(RecordingClass::LogOf(""), ElementsAre("desktop Draw [0 0 799 599]"));
  gui->DestroyObject(desktop);
  RecordingEngine::ClearCalls();
  RenderFrame(30);
  EXPECT_EQ(RecordingEngine::Count("Clear"), 1);
}

TEST_F(Frame, AnAnimatedCursorHandsEveryNewFrameToTheEngine) {
  SelectCursor(1);  // three frames, delay 50, hot spot 3, 4; the clock started at 0
  RenderFrame(120);
  // Steps fell due at 50 and 100, and one late frame makes up for both, handing over each sprite
  // in turn.
  EXPECT_THAT(RecordingEngine::Lines({"SetCursorSprite"}),
              ElementsAre("SetCursorSprite(202, 3, 4)", "SetCursorSprite(203, 3, 4)"));
  RecordingEngine::ClearCalls();
  RenderFrame(149);
  EXPECT_THAT(RecordingEngine::Lines({"SetCursorSprite"}), IsEmpty());
  // The next step counts from 100, when the last one was due, not from the frame at 120; otherwise
  // it would come at 170. After the third sprite the cursor wraps to the first.
  RenderFrame(150);
  EXPECT_THAT(RecordingEngine::Lines({"SetCursorSprite"}), ElementsAre("SetCursorSprite(201, 3, 4)"));
}

TEST_F(Frame, AOneFrameCursorNeverChangesTheEnginesCursor) {
  SelectCursor(0);
  RenderFrame(1000);
  EXPECT_EQ(RecordingEngine::Count("SetCursorSprite"), 0);
}

TEST_F(Frame, TheDrawnCursorFollowsTheMouseAndItsCurrentFrameOverEveryObject) {
  ASSERT_TRUE(UseTestControllers());
  Device().settings.fromEngine = false;
  GuiObject* desktop = MakeDesktop();
  GuiObject* window = Recorded("window", desktop, 0, 0, 50, 50);
  RecordingClass::Of(window)->queries[QueryCursor] = 1;  // three frames, delay 50, hot spot 3, 4
  MoveMouseTo(10.5f, 20.75f, 5);
  RenderFrame(60);
  std::vector<std::string> lines = RecordingEngine::Lines({"SetClip", "DrawSprite", "EndFrame"});
  // The iterator end() - 3 below is valid only with at least three lines.
  ASSERT_GE(lines.size(), 3u);
  // One frame advanced at 50; x 10.5 - 3 and y 20.75 - 4 truncated.
  EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
              ElementsAre("SetClip(null)", "DrawSprite(202, 7, 16)", "EndFrame()"));
  // The cursor did step to its next sprite, but the engine is not told while the frame draws it.
  EXPECT_EQ(RecordingEngine::Count("SetCursorSprite"), 0);
}

}  // namespace
}  // namespace nvx::kvwindows::test
