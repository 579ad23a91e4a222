/*
 * Checks windows created through the GUI interface, from their frame margins and drawing to
 * dragging and stacking. Window makes the objects and Drag plays a whole press, move and release,
 * while the recording engine keeps the drawing calls for comparison. Simulated input carries
 * rising times and is followed by a RenderFrame before a position or the focus is read. The tests
 * that use the mouse call UseTestControllers first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;

class WindowClass : public GuiFixture {
 protected:
  GuiObject* Window(GuiObject* parent, float x, float y, float width, float height, int32_t style = 1,
                    int16_t background = 0) {
    WindowParams params{style, background};
    return Create(GUI_WINDOW, parent, x, y, width, height, &params);
  }
  // A press of the first button at one point and its release at another.
  void Drag(float fromX, float fromY, float toX, float toY, uint32_t start) {
    // The pointer has to be over the window before the press, or the press would go to another
    // object. In MouseButton, false is the press and true the release.
    MoveMouseTo(fromX, fromY, start);
    MouseButton(0, false, start + 10);
    MoveMouseTo(toX, toY, start + 20);
    MouseButton(0, true, start + 30);
    RenderFrame(start + 40);
  }
};

TEST_F(WindowClass, AnswersItsQueriesAndTakesItsMarginsFromTheFrame) {
  GuiObject* window = Window(nullptr, 0, 0, 100, 80);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(gui->GetType(window), GUI_WINDOW);
  EXPECT_EQ(gui->GetClassI(window), nullptr);
  const GuiClass* guiClass = window->guiClass;
  EXPECT_EQ(guiClass->Query(window->classData, QueryClipChildren), 1);
  EXPECT_EQ(guiClass->Query(window->classData, QueryCursor), 0);
  // Asking QueryRedraw uses the request up: the first call still finds the redraw due after
  // creation, the second does not.
  EXPECT_EQ(guiClass->Query(window->classData, QueryRedraw), 1);
  EXPECT_EQ(guiClass->Query(window->classData, QueryRedraw), 0);
  struct Answer {
    int32_t code;
    int32_t result;
  } answers[] = {{EvMouseLeave, 1}, {EvFlagsChanged, 1}, {EvKeyDown, 0}, {EvTextChanged, 0},
                 {EvMouseDown, 0},  {EvMouseMove, 0},    {EvMouseUp, 0}};  // mouse events without a pointer
  for (const Answer& answer : answers)
    EXPECT_EQ(guiClass->HandleEvent(answer.code, nullptr, window->classData), answer.result) << answer.code;
  // Corners are inclusive: a window of 100 by 80 at the origin ends at 99, 79, and the right and
  // bottom margins come off from there.
  GuiRect client{};
  gui->GetClientScreenRect(window, &client);
  EXPECT_EQ(client.x1, TestSpriteWidth(FRAME_LEFT_TOP));
  EXPECT_EQ(client.y1, TestSpriteHeight(FRAME_LEFT_TOP));
  EXPECT_EQ(client.x2, 99 - TestSpriteWidth(FRAME_RIGHT_BOTTOM));
  EXPECT_EQ(client.y2, 79 - TestSpriteHeight(FRAME_RIGHT_BOTTOM));
  gui->DestroyObject(window);
}

TEST_F(WindowClass, FillsItsClientAreaThenDrawsTheFrameOverItsRect) {
  GuiObject* desktop = MakeDesktop();
  Window(desktop, 10, 20, 100, 80, 0, 0);
  // The last argument picks the background: 0 fills with the pane colour, 1 draws the picture.
  Window(desktop, 300, 20, 100, 80, 0, 1);
  RenderFrame(10);
  const float l = TestSpriteWidth(FRAME_LEFT_TOP), t = TestSpriteHeight(FRAME_LEFT_TOP);
  const float r = TestSpriteWidth(FRAME_RIGHT_BOTTOM), b = TestSpriteHeight(FRAME_RIGHT_BOTTOM);
  std::vector<EngineCall> fills = RecordingEngine::Calls({"FillRect", "DrawPicture"});
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].name, "FillRect");  // the back window first
  // The right edge is 10 + 100 - 1 = 109 and the bottom 20 + 80 - 1 = 99, each less the frame's
  // margin.
  EXPECT_THAT(fills[0].numbers, ElementsAre(kTestPaneColor.r, kTestPaneColor.g, kTestPaneColor.b, kTestPaneColor.a,
                                            10 + l, 20 + t, 109 - r, 99 - b, 1));
  EXPECT_EQ(fills[1].name, "DrawPicture");
  EXPECT_THAT(fills[1].numbers, ElementsAre(kTestBackground, 300 + l, 20 + t, 399 - r, 99 - b, 0));
  std::vector<EngineCall> pieces = RecordingEngine::Calls({"DrawSprite", "DrawSpriteStretched"});
  ASSERT_EQ(pieces.size(), 16u);  // two frames of eight pieces
  // The order within one frame matters here: the top edge comes first and the left top corner
  // fifth, at the window's own origin 10, 20 rather than the client area's.
  EXPECT_EQ(pieces[0].numbers[0], TestSpriteHandle(FRAME_TOP));
  EXPECT_EQ(pieces[4].numbers[0], TestSpriteHandle(FRAME_LEFT_TOP));
  EXPECT_THAT(pieces[4].numbers, ElementsAre(TestSpriteHandle(FRAME_LEFT_TOP), 10, 20));
}

TEST_F(WindowClass, TheFirstButtonDragsItOnlyWhenItsStyleAllows) {
  ASSERT_TRUE(UseTestControllers());
  // The drag runs from 150, 150 to 180, 170, so a window that follows it lands at 100 + 30, 100 +
  // 20. Styles 1, 2 and 3 move; 0 and 4 stay, though the press still gives them the focus.
  struct Case {
    int32_t style;
    float x, y;
  } cases[] = {{0, 100, 100}, {1, 130, 120}, {2, 130, 120}, {3, 130, 120}, {4, 100, 100}};
  uint32_t time = 10;
  GuiObject* desktop = MakeDesktop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    GuiObject* window = Window(desktop, 100, 100, 200, 150, c.style);
    Drag(150, 150, 180, 170, time);
    EXPECT_EQ(gui->GetX(window), c.x);
    EXPECT_EQ(gui->GetY(window), c.y);
    EXPECT_EQ(gui->GetFocus(), window);
    MoveMouseTo(150, 150, time + 50);  // after the release the window stays
    RenderFrame(time + 60);
    EXPECT_EQ(gui->GetX(window), c.x);
    gui->DestroyObject(window);
    MoveMouseTo(10, 10, time + 70);  // off the next window's place, so the next press finds it
    RenderFrame(time + 80);
    // A case uses times up to 80 past its start, so a step of 100 keeps them rising from one case
    // to the next.
    time += 100;
  }
}

TEST_F(WindowClass, OtherButtonsDoNotDragAndLosingTheFocusEndsADrag) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* desktop = MakeDesktop();
  GuiObject* window = Window(desktop, 100, 100, 200, 150);
  GuiObject* other = Window(desktop, 500, 100, 50, 50);
  MoveMouseTo(150, 150, 10);
  MouseButton(1, false, 20);
  MoveMouseTo(170, 170, 30);
  MouseButton(1, true, 40);
  RenderFrame(50);
  EXPECT_EQ(gui->GetX(window), 100);
  MouseButton(0, false, 60);
  RenderFrame(70);
  ASSERT_EQ(gui->GetFocus(), window);
  // The frame before this let the press take the focus. Had the drag gone on, the move from 170 to
  // 200 would put the window at 130.
  gui->SetFocus(other);
  MoveMouseTo(200, 200, 80);
  RenderFrame(90);
  EXPECT_EQ(gui->GetX(window), 100);
  EXPECT_EQ(gui->GetY(window), 100);
}

TEST_F(WindowClass, ANestedWindowMovesByThePointersOffset) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* desktop = MakeDesktop();
  GuiObject* outer = Window(desktop, 100, 100, 300, 300);
  GuiObject* inner = Window(outer, 20, 20, 100, 100);
  GuiRect before{};
  // The inner window's 20, 20 is relative to its parent, so the press point has to come from its
  // screen rect. The move of 30, 20 then gives 50, 40, and the outer window must not follow.
  gui->GetScreenRect(inner, &before);
  Drag(before.x1 + 50, before.y1 + 50, before.x1 + 80, before.y1 + 70, 10);
  EXPECT_EQ(gui->GetX(inner), 50);
  EXPECT_EQ(gui->GetY(inner), 40);
  EXPECT_EQ(gui->GetX(outer), 100);
}

TEST_F(WindowClass, TakingTheFocusBringsItAndItsAncestorsToTheFront) {
  GuiObject* desktop = MakeDesktop();
  // Each level gets a second window after the one under test. The newer sibling is in front, at
  // index 0, until the focus changes that.
  GuiObject* grandparent = Window(desktop, 0, 0, 300, 300);
  Window(desktop, 0, 0, 300, 300);
  GuiObject* parent = Window(grandparent, 0, 0, 200, 200);
  Window(grandparent, 0, 0, 200, 200);
  GuiObject* window = Window(parent, 0, 0, 100, 100);
  Window(parent, 0, 0, 100, 100);
  ASSERT_EQ(gui->SetFocus(window), 1);
  EXPECT_EQ(gui->GetChild(parent, 0), window);
  EXPECT_EQ(gui->GetChild(grandparent, 0), parent);
  EXPECT_EQ(gui->GetChild(desktop, 0), grandparent);
}

TEST_F(WindowClass, AClickOnTheInnerWindowBringsBothToTheFront) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* desktop = MakeDesktop();
  GuiObject* outer = Window(desktop, 100, 100, 300, 300);
  GuiObject* inner = Window(outer, 20, 20, 100, 100);
  // This window and the next are newer and so start in front, but they lie clear of the clicked
  // point, so the click still reaches the inner window.
  Window(outer, 200, 200, 50, 50);
  Window(desktop, 600, 100, 100, 100);
  GuiRect rect{};
  gui->GetScreenRect(inner, &rect);
  MoveMouseTo(rect.x1 + 30, rect.y1 + 30, 10);
  MouseButton(0, false, 20);
  MouseButton(0, true, 30);
  RenderFrame(40);
  EXPECT_EQ(gui->GetFocus(), inner);
  EXPECT_EQ(gui->GetChild(outer, 0), inner);
  EXPECT_EQ(gui->GetChild(desktop, 0), outer);
}

}  // namespace
}  // namespace nvx::kvwindows::test
